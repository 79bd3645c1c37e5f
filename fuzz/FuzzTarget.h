#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <vector>

// Each fuzz program defines the libFuzzer entry point and the seeds its smoke run starts from.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);
std::vector<QByteArray> FuzzSeeds();
