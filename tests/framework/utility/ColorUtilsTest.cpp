/*
 * Checks the conversion between Color32 and six hex digits in both directions, and the opaque
 * white that HexToColor gives for text it cannot read.
 */
#include "framework/utility/ColorUtils.h"

#include <gtest/gtest.h>

#include <string>

using Ordvane::ColorUtils;
using Platform::Color32;

TEST(ColorUtils, HexRoundTrip)
{
    // The alpha of 7 leaves no trace in the text, so reading a colour back gives alpha 255.
    EXPECT_EQ(ColorUtils::ColorToHex({255, 0, 16, 7}), "#FF0010");
    EXPECT_EQ(ColorUtils::HexToColor("FF0010"), (Color32{255, 0, 16, 255}));
    EXPECT_EQ(ColorUtils::HexToColor("a0b1c2"), (Color32{160, 177, 194, 255}));
    for (int v = 0; v < 256; v += 15) {
        Color32 c{static_cast<unsigned char>(v), static_cast<unsigned char>(255 - v), static_cast<unsigned char>(v / 2), 255};
        // ColorToHex writes a leading '#', which HexToColor refuses, so substr(1) drops it.
        EXPECT_EQ(ColorUtils::HexToColor(ColorUtils::ColorToHex(c).substr(1)), c);
    }
}

TEST(ColorUtils, BadHexGivesOpaqueWhite)
{
    const Color32 white{255, 255, 255, 255};
    // Without the explicit length the string would end at the NUL and test only a short "FF".
    const std::string withNul("FF\0" "010", 6); // a NUL inside the six characters
    const char* bad[] = {"", "#FF0010", "FF001", "FF00100", "GG0010", " FF0010", "FF 010", "0x1234", "FF001-"};
    for (const char* text : bad)
        EXPECT_EQ(ColorUtils::HexToColor(text), white) << '"' << text << '"';
    EXPECT_EQ(ColorUtils::HexToColor(withNul), white);
    EXPECT_EQ(ColorUtils::HexToColor(std::string_view("FF0010FF").substr(0, 6)), (Color32{255, 0, 16, 255}));
}
