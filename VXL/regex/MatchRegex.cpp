#include "MatchRegex.h"

#include <boost/regex.hpp>

#include <exception>

bool MatchRegex(const std::string& pattern, const std::string& text) {
    try {
        // normal: the engine's default syntax, without collation; regex_match anchors both ends.
        const boost::regex expression(pattern, boost::regex::normal);
        return boost::regex_match(text, expression);
    } catch (const std::exception&) {
        // Malformed patterns and runaway matches alike: no match.
        return false;
    }
}
