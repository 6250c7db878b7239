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

    // The editor and the main panel's header.

    /** Behind the panel: the editor's letterbox bands and what the panel image does not cover. */
    static inline const juce::Colour editorBackground { 0xff0b0e0eu };
    /** Top of the header strip's gradient. */
    static inline const juce::Colour headerTop { 0xff1b1c1au };
    /** Bottom of the header strip's gradient. */
    static inline const juce::Colour headerBottom { 0xff30261eu };
    /** The line along the header's foot. */
    static inline const juce::Colour headerRule { 0xff826140u };
    /** The plates under the signal-flow legend's labels. */
    static inline const juce::Colour legendPlate { 0xff26221cu };
    /** Value texts and character descriptions printed on the EQ workspace's plate. */
    static inline const juce::Colour workspaceText { 0xff302b25u };

    // The meters.

    /** Level-bar segments up to -15 dB. */
    static inline const juce::Colour levelGreen { 0xff54c05eu };
    /** Level-bar segments from -12.5 to -5 dB. */
    static inline const juce::Colour levelAmber { 0xffd89b3au };
    /** Level-bar segments from -2.5 dB up. */
    static inline const juce::Colour levelRed { 0xffd8453au };
    /** A lit lamp of the gate key meter. */
    static inline const juce::Colour gateLampLit { 0xff5fd867u };
    /** Top of an unlit gate key lamp's gradient. */
    static inline const juce::Colour gateLampUnlitTop { 0xff1d3a22u };
    /** Bottom of an unlit gate key lamp's gradient. */
    static inline const juce::Colour gateLampUnlitBottom { 0xff112315u };

    // The analyser's plot and its input filter strip.

    /** Top of the expanded plot's gradient. */
    static inline const juce::Colour plotTop { 0xff1c201eu };
    /** Bottom of the expanded plot's gradient. */
    static inline const juce::Colour plotBottom { 0xff0d100eu };
    /** The compact plot's background. */
    static inline const juce::Colour plotCompact { 0xff151815u };
    /** The compact plot's rim. */
    static inline const juce::Colour plotRim { 0xff81745au };
    /** The line that follows the mouse across the expanded plot. */
    static inline const juce::Colour plotCursor { 0xffdcd5c2u };
    /** Inside the band handles' and filter tabs' boxes. */
    static inline const juce::Colour handleBox { 0xff1c201bu };
    /** Inside the filter strip's frequency entries. */
    static inline const juce::Colour filterEntry { 0xff20271fu };
    /** The frequency entries' text and the unlit filter keys' text. */
    static inline const juce::Colour filterText { 0xffe2e4d9u };
    /** Outlines of the frequency entries and of the filter keys not under the mouse. */
    static inline const juce::Colour filterOutline { 0xff94a397u };
    /** An unlit filter key (a lit one takes `curveAmber`). */
    static inline const juce::Colour filterKeyOff { 0xff303830u };
    /** Text on a lit filter key. */
    static inline const juce::Colour filterKeyLitText { 0xff242720u };
    /** The "SLOPE" caption between the slope keys. */
    static inline const juce::Colour filterCaption { 0xffc7cec1u };
};
} // namespace rwgl7304::ui
