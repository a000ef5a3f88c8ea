#pragma once
// The fixed ids of the operative store solution: its classes, icons,
// properties and relations, as its database rows carry them.
#include <cstdint>

namespace kx::stockpad {

inline constexpr int32_t kStockpadSolutionID = 384;

// Classes; an object of a class below one of these plays its role.
inline constexpr int32_t kClassStore = -6;
inline constexpr int32_t kClassPartnerA = -10;
inline constexpr int32_t kClassPartnerB = -11;
inline constexpr int32_t kClassMaterial = -105;
inline constexpr int32_t kClassIncomingGenerator = -208;
inline constexpr int32_t kClassTransferGenerator = -357;
inline constexpr int32_t kClassDistributionGenerator = -209;
inline constexpr int32_t kClassIncoming = -354;
inline constexpr int32_t kClassTransfer = -355;
inline constexpr int32_t kClassDistribution = -356;
inline constexpr int32_t kClassMovement = -358;

inline constexpr int32_t kIconDocument = -198;
inline constexpr int32_t kIconMovement = -151;

inline constexpr int32_t kPropAttachedDocument = -1;
inline constexpr int32_t kPropDocumentNumber = -2;
inline constexpr int32_t kPropCreated = -3;
inline constexpr int32_t kPropQuantity = -17;
inline constexpr int32_t kPropUnitPrice = -19;
inline constexpr int32_t kPropStreet = -24;
inline constexpr int32_t kPropHouseNumber = -52;
inline constexpr int32_t kPropPostCode = -26;
inline constexpr int32_t kPropTown = -25;
inline constexpr int32_t kPropGeneratorValue = -86;
inline constexpr int32_t kPropGeneratorFormat = -298;

inline constexpr int32_t kRelDocumentSource = -4;
inline constexpr int32_t kRelDocumentDestination = -5;
inline constexpr int32_t kRelItemSource = -84;
inline constexpr int32_t kRelItemDestination = -85;

}  // namespace kx::stockpad
