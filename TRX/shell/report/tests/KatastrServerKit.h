#pragma once
// The cadastre's HTTPS server on loopback for the report-window tests of the ownership sheets: one
// server for a test suite, the client's settings pointing at it, and the verification window.

#include "FKatastr.h"
#include "FKatastrEval.h"
#include "KatastrEval.h"
#include "KatastrServer.h"
#include "Options.h"
#include "TestUtils.h"
#include "VXDataObject.h"

#include <gtest/gtest.h>

#include <memory>

struct KatastrServerKit {
    static void Start() {
        certificates = new Certificates(MakeCertificates("ca", "IP:127.0.0.1"));
        server =
            new TestKatastrServer(testutils::MakeTempDir("server"), certificates->cert, certificates->key);
    }
    static void Stop() {
        delete server;
        delete certificates;
    }
    // "KN sluzba" and "KN CA" set to the server; the service and its verification window made.
    void Use() {
        ASSERT_TRUE(server->Running());
        TVXDataObject* komunikace = GetOptions(OPT_KOMUNIKACE);
        komunikace->SetString("KN sluzba", TVXString(server->Address().c_str()));
        komunikace->SetString("KN CA", TVXString(certificates->ca.c_str()));
        SetFKatastr(std::make_unique<TFKatastr>());
        eval = std::make_unique<TFKatastrEval>();
        SetKatastrEval(eval.get());
    }
    void Release() {
        SetKatastrEval(nullptr);
        eval.reset();
        SetFKatastr(nullptr);
    }
    static inline Certificates* certificates = nullptr;
    static inline TestKatastrServer* server = nullptr;
    std::unique_ptr<TFKatastrEval> eval;
};
