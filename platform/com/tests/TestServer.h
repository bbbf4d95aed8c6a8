#pragma once
// The interface of the tests' own server library.

#include "Com.h"

// {0B9E4C1A-6F2D-4E8B-9A51-3C7D2E1F0A42}
constexpr CLSID CLSID_TestCounter = {
    0x0B9E4C1A, 0x6F2D, 0x4E8B, {0x9A, 0x51, 0x3C, 0x7D, 0x2E, 0x1F, 0x0A, 0x42}};
// {5A0C7E2B-1D3F-4B6A-8C9E-0F1A2B3C4D5E}
constexpr IID IID_ITestCounter = {
    0x5A0C7E2B, 0x1D3F, 0x4B6A, {0x8C, 0x9E, 0x0F, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}};

struct ITestCounter : public IUnknown {
    virtual HRESULT Increment(int32_t* value) = 0;
    virtual HRESULT Fail(const char* description) = 0;
};
