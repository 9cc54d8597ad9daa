// The 16 standard EGA/VGA colours, as every host that shows pixels or colours
// turns the screens' palette indexes into light.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

// Colour i of the default 16-colour palette as 0xRRGGBB.
extern const std::array<std::uint32_t, 16> ega_palette;

}  // namespace platform
