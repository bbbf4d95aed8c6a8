#pragma once
// The report sections of the bank editions: their creators join the finder that the methodology
// catalogue asks while it is built.

void InstallBankSectionFrames();
