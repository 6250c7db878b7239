#pragma once

#include <juce_graphics/juce_graphics.h>
#include <array>

namespace rwgl7304::ui
{
/** The named colours shared by all drawing code and by the artwork generator (ARGB, all opaque).
    Dynamically initialised: read them from functions, not from other static initialisers. */
struct UiPalette
{
    /** Outlines of dark caps and of the popup menu, lamp sockets. */
    static inline const juce::Colour inkBlack { 0xff17140fu };
    /** Bottom of dark caps and of the popup menu gradient. */
    static inline const juce::Colour capDark { 0xff2b2722u };
    /** Top of dark caps and of the popup menu gradient. */
    static inline const juce::Colour capMid { 0xff3a352du };
    /** Outline of light wells, text on light faces. */
    static inline const juce::Colour inkBrown { 0xff38332bu };
    /** Light text on dark faces. */
    static inline const juce::Colour cream { 0xffe9e2d2u };
    /** Light rims under wells and lamps, light half of engraved dividers. */
    static inline const juce::Colour creamRim { 0xffe5dfd2u };
    /** Accent: arrows, highlights, focus outlines, lamps. */
    static inline const juce::Colour amber { 0xffe09a3eu };
    /** Body of an unlit lamp. */
    static inline const juce::Colour lampOff { 0xff574a38u };
    /** Clip lamps, the 6 dB gain-reduction lamp, the warning look of toggles. */
    static inline const juce::Colour signalRed { 0xffc03a2bu };
    /** Top of the light well gradient. */
    static inline const juce::Colour wellTop { 0xffaaa393u };
    /** Bottom of the light well gradient. */
    static inline const juce::Colour wellBottom { 0xffc4beafu };
    /** Analyser drawing. */
    static inline const juce::Colour curveAmber { 0xffe6b55eu };
    /** Analyser drawing. */
    static inline const juce::Colour curveGreen { 0xff92aaa0u };
    /** Analyser drawing. */
    static inline const juce::Colour curveGrey { 0xffb5b3a4u };
    /** One compare-curve colour per EQ character: Noble, Console, Pure. */
    static inline const std::array<juce::Colour, 3> characterCurveColours { juce::Colour (0xffc49178u),
                                                                            juce::Colour (0xff86a8a3u),
                                                                            juce::Colour (0xffa19bb8u) };
};
} // namespace rwgl7304::ui
