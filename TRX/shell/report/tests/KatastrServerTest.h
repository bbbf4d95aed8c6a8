/*
 * Mixes a loopback HTTPS server into the report-window fixture given as Base. The suite makes the
 * certificates and one server, whose state therefore carries over between its tests; SetUp then
 * writes the address and the CA into the options before it creates the service and the
 * verification window. TearDown takes these down in reverse order and leaves Base for last.
 */
#pragma once
// A report-window test with the cadastre's HTTPS server on loopback: the options point the client
// at it, and the verification window answers the choices.

#include "FKatastr.h"
#include "FKatastrEval.h"
#include "KatastrServer.h"
#include "Options.h"

#include <gtest/gtest.h>

#include <memory>

template <class Base> class WithKatastrServer : public Base {
protected:
    static void SetUpTestSuite() {
        certificates = new Certificates(MakeCertificates("ca", "IP:127.0.0.1"));
        server =
            new TestKatastrServer(testutils::MakeTempDir("server"), certificates->cert, certificates->key);
    }
    static void TearDownTestSuite() {
        delete server;
        delete certificates;
    }
    void SetUp() override {
        Base::SetUp();
        ASSERT_TRUE(server->Running());
        TVXDataObject* komunikace = GetOptions(OPT_KOMUNIKACE);
        komunikace->SetString("KN sluzba", TVXString(server->Address().c_str()));
        komunikace->SetString("KN CA", TVXString(certificates->ca.c_str()));
        SetFKatastr(std::make_unique<TFKatastr>());
        eval = std::make_unique<TFKatastrEval>();
        SetKatastrEval(eval.get());
    }
    void TearDown() override {
        // The registered pointer does not own the window, so it is withdrawn before eval frees it.
        SetKatastrEval(nullptr);
        eval.reset();
        SetFKatastr(nullptr);
        Base::TearDown();
    }
    inline static Certificates* certificates = nullptr;
    inline static TestKatastrServer* server = nullptr;
    std::unique_ptr<TFKatastrEval> eval;
};
