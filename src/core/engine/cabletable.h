#pragma once
// The data of one cable type for one laying: positions 1 to Count.

#include <array>
#include <cstdint>
#include <string>

namespace cablecalc {

inline constexpr int MaxCableSizes = 16;

struct CableTable {
    std::int32_t Count = 0;
    // Index 0 is unused so that positions count from 1 as in the tables.
    std::array<double, MaxCableSizes + 1> Resistance{};
    std::array<double, MaxCableSizes + 1> Reactance{};
    std::array<double, MaxCableSizes + 1> Ampacity{};
    std::array<std::string, MaxCableSizes + 1> SizeName{};
};

// Laying code 1 selects the in-air ratings; every other value the in-ground ones.
void LoadCuFlat(std::uint8_t laying, CableTable& table);
void LoadAlFlat(std::uint8_t laying, CableTable& table);
void LoadCuTrefoil(std::uint8_t laying, CableTable& table);
void LoadAlTrefoil(std::uint8_t laying, CableTable& table);
void LoadCu35Core(std::uint8_t laying, CableTable& table);
void LoadAl35Core(std::uint8_t laying, CableTable& table);

using CableLoader = void (*)(std::uint8_t, CableTable&);

}  // namespace cablecalc
