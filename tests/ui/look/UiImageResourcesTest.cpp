/*
 * Checks the embedded image resources and the cache that serves them to the editor. The spec table
 * lists every embedded image with its size and frame count, and the loader is checked against it.
 * The loader is also fed deliberately damaged bytes. Other tests watch the cache's pixel sharing,
 * its forgetting and its lazy decoding per frame, the shared cache's keep time under a fake clock,
 * and the helpers that hand toggle and switch faces to widgets. Tests that change the keep clock
 * or keep time put them back at the end, so later tests see the defaults.
 */
#include "ui/look/UiImageResources.h"

#include "ui/look/PackedImage.h"

#include "RwglResources.h"
#include "tests/support/EventWaits.h"

#include <gtest/gtest.h>
#include <atomic>
#include <cmath>
#include <cstring>
#include <iterator>
#include <set>

namespace
{
using rwgl7304::resources::getNamedImageResource;
using rwgl7304::ui::UiImageResources;

// Expected shape of one embedded image: width and height are of the whole strip, and frames is how
// many equal frames are stacked vertically. For example, 100 × 7300 with 73 frames gives 100-pixel
// frames, and the needle's 13920 / 120 gives 116.
struct ImageSpec
{
    const char* name;
    int width;
    int height;
    int frames;
};

// The editor's image set: every name, pixel size and frame count the widgets rely on.
const ImageSpec imageSpecs[] = {
    { "knob_comp_makeup_db_png", 100, 7300, 73 },
    { "knob_comp_mix_png", 100, 7300, 73 },
    { "knob_comp_sc_gain_db_png", 100, 7300, 73 },
    { "knob_comp_sc_hpf_hz_png", 100, 7300, 73 },
    { "knob_comp_shared_attack_ms_png", 100, 7300, 73 },
    { "knob_comp_shared_ratio_png", 100, 7300, 73 },
    { "knob_comp_shared_release_ms_png", 100, 7300, 73 },
    { "knob_eq_air_frequency_png", 100, 7300, 73 },
    { "knob_eq_body_frequency_png", 100, 7300, 73 },
    { "knob_eq_body_q_png", 100, 7300, 73 },
    { "knob_eq_focus_frequency_png", 100, 7300, 73 },
    { "knob_eq_focus_q_png", 100, 7300, 73 },
    { "knob_eq_foundation_frequency_png", 100, 7300, 73 },
    { "knob_gate_attack_ms_png", 100, 7300, 73 },
    { "knob_gate_hold_ms_png", 100, 7300, 73 },
    { "knob_gate_range_db_png", 100, 7300, 73 },
    { "knob_gate_release_ms_png", 100, 7300, 73 },
    { "knob_gate_sc_hpf_hz_png", 100, 7300, 73 },
    { "knob_gate_sc_lpf_hz_png", 100, 7300, 73 },
    { "knob_input_hpf_hz_png", 100, 7300, 73 },
    { "knob_input_lpf_hz_png", 100, 7300, 73 },
    { "knob_sat_character_png", 100, 7300, 73 },
    { "knob_comp_threshold_db_png", 180, 13140, 73 },
    { "knob_gate_threshold_db_png", 180, 13140, 73 },
    { "knob_tone_tilt_db_png", 180, 13140, 73 },
    { "knob_eq_air_amount_db_png", 132, 9636, 73 },
    { "knob_eq_body_amount_db_png", 132, 9636, 73 },
    { "knob_eq_focus_amount_db_png", 132, 9636, 73 },
    { "knob_eq_foundation_amount_db_png", 132, 9636, 73 },
    { "knob_input_trim_db_png", 224, 16352, 73 },
    { "knob_output_trim_db_png", 168, 12264, 73 },
    { "knob_sat_drive_db_png", 210, 12702, 73 },
    { "meter_gr_needle_png", 160, 13920, 120 },
    { "panel_3d_png", 1600, 850, 1 },
    { "eq_workspace_panel_png", 3200, 1700, 1 },
    { "button_auto_release_off_png", 64, 44, 1 },
    { "button_auto_release_on_png", 64, 44, 1 },
    { "button_auto_release_pressed_png", 64, 44, 1 },
    { "button_ext_sc_off_png", 64, 44, 1 },
    { "button_ext_sc_on_png", 64, 44, 1 },
    { "button_ext_sc_pressed_png", 64, 44, 1 },
    { "button_comp_in_off_png", 44, 44, 1 },
    { "button_comp_in_on_png", 44, 44, 1 },
    { "button_comp_in_pressed_png", 44, 44, 1 },
    { "button_eq_in_off_png", 45, 44, 1 },
    { "button_eq_in_on_png", 45, 44, 1 },
    { "button_eq_in_pressed_png", 45, 44, 1 },
    { "button_gate_in_off_png", 45, 44, 1 },
    { "button_gate_in_on_png", 45, 44, 1 },
    { "button_gate_in_pressed_png", 45, 44, 1 },
    { "button_key_listen_off_png", 52, 44, 1 },
    { "button_key_listen_on_png", 52, 44, 1 },
    { "button_key_listen_pressed_png", 52, 44, 1 },
    { "button_polarity_off_png", 71, 44, 1 },
    { "button_polarity_on_png", 71, 44, 1 },
    { "button_polarity_pressed_png", 71, 44, 1 },
    { "button_pre_eq_off_png", 65, 44, 1 },
    { "button_pre_eq_on_png", 65, 44, 1 },
    { "button_pre_eq_pressed_png", 65, 44, 1 },
    { "button_comp_mode_0_png", 148, 44, 1 },
    { "button_comp_mode_1_png", 148, 44, 1 },
    { "button_comp_mode_2_png", 148, 44, 1 },
    { "button_eq_mode_0_png", 47, 84, 1 },
    { "button_eq_mode_1_png", 47, 84, 1 },
    { "button_eq_mode_2_png", 47, 84, 1 },
    { "button_gate_mode_0_png", 111, 44, 1 },
    { "button_gate_mode_1_png", 111, 44, 1 },
    { "button_slope_0_png", 82, 44, 1 },
    { "button_slope_1_png", 82, 44, 1 },
    { "eq_workspace_back_off_png", 268, 84, 1 },
    { "eq_workspace_back_on_png", 268, 84, 1 },
    { "eq_workspace_back_pressed_png", 268, 84, 1 },
    { "eq_workspace_compare_off_png", 248, 84, 1 },
    { "eq_workspace_compare_on_png", 248, 84, 1 },
    { "eq_workspace_compare_pressed_png", 248, 84, 1 },
    { "eq_workspace_in_off_png", 160, 84, 1 },
    { "eq_workspace_in_on_png", 160, 84, 1 },
    { "eq_workspace_in_pressed_png", 160, 84, 1 },
    { "eq_workspace_mode_0_png", 240, 276, 1 },
    { "eq_workspace_mode_1_png", 240, 276, 1 },
    { "eq_workspace_mode_2_png", 240, 276, 1 },
};

// Looks up the packed bytes and decodes them, giving an invalid image for an unknown name so
// callers can assert on isValid() rather than on a null pointer.
juce::Image decode (const char* name)
{
    int numBytes = 0;
    const char* data = getNamedImageResource (name, numBytes);
    return data != nullptr ? rwgl7304::ui::loadPackedImage (data, static_cast<size_t> (numBytes)) : juce::Image();
}

// Each case copies a known good strip, truncates it to keep bytes, writes one byte at offset at,
// and expects the loader to reject the result. A damaged band alone must instead decode as
// transparent without spoiling the other bands.
TEST (EmbeddedImages, MalformedPackedDataGivesAnInvalidImageOrABlankBand)
{
    int numBytes = 0;
    const char* data = getNamedImageResource ("knob_comp_mix_png", numBytes);
    ASSERT_NE (data, nullptr);
    // The copy matters: the cases below write into it, so the embedded data itself is never
    // touched.
    const juce::MemoryBlock good (data, static_cast<size_t> (numBytes));
    const auto intact = rwgl7304::ui::loadPackedImage (good.getData(), good.getSize());
    ASSERT_TRUE (intact.isValid());
    // End of a 24-byte header plus 74 four-byte table entries, which is where band data starts.
    // Every offset written by the cases falls inside this span.
    const auto tableEnd = 24u + 74u * 4u;

    struct Case
    {
        const char* what;
        size_t at;
        juce::uint8 value;
        size_t keep;
    };

    // Keeping 20 bytes cuts into the header, keeping tableEnd - 4 cuts the table, and keeping size
    // - 1 loses one band byte. Offset 24 + 3 is the top byte of the first little-endian entry, so
    // 0x7f makes it huge. Offset 24 + 4*5 + 1 is the second byte of the sixth entry.
    const Case invalid[] = {
        { "truncated header", 0, 'R', 20 },
        { "truncated offsets", 0, 'R', tableEnd - 4 },
        { "truncated bands", 0, 'R', good.getSize() - 1 },
        { "no magic", 0, 'X', good.getSize() },
        { "another version", 4, 2, good.getSize() },
        { "unknown pixel format", 8, 9, good.getSize() },
        { "no width", 12, 0, good.getSize() },
        { "no rows per band", 20, 0, good.getSize() },
        { "bands of two frames", 20, 200, good.getSize() },
        { "an offset past the end", 24 + 3, 0x7f, good.getSize() },
        { "offsets running backwards", 24 + 4 * 5 + 1, 0, good.getSize() },
    };

    for (const auto& c : invalid)
    {
        SCOPED_TRACE (c.what);
        // A fresh copy per case, so only one fault is present at a time.
        auto bad = good;
        bad.setSize (c.keep);
        bad[c.at] = static_cast<char> (c.value);
        EXPECT_FALSE (rwgl7304::ui::loadPackedImage (bad.getData(), bad.getSize()).isValid());
    }

    // A null pointer with a nonzero size must also give an invalid image rather than a read.
    EXPECT_FALSE (rwgl7304::ui::loadPackedImage (nullptr, 100).isValid());

    // A band that no longer decompresses is drawn transparent; the others are unharmed.
    auto damaged = good;
    // The second table entry, read little-endian from bytes 28–31, is taken as the end of the
    // first band, measured from tableEnd.
    const auto firstBandEnd = tableEnd + static_cast<size_t> (juce::ByteOrder::littleEndianInt (data + 28));

    // XORs the first band from 12 bytes past its start, so the band's bytes change but the header
    // and table stay intact.
    for (auto i = tableEnd + 12; i < firstBandEnd; ++i)
        damaged[i] = static_cast<char> (damaged[i] ^ 0x5a);

    const auto image = rwgl7304::ui::loadPackedImage (damaged.getData(), damaged.getSize());
    ASSERT_TRUE (image.isValid());

    // This strip's frames are 100 pixels tall (7300 / 73), so rows 0–99 are frame 0. Every ninth
    // pixel there must be fully transparent.
    for (int y = 0; y < 100; y += 9)
        for (int x = 0; x < 100; x += 9)
            EXPECT_EQ (image.getPixelAt (x, y).getARGB(), 0u);

    // Row 150 lies in frame 1, which is decoded from an undamaged band and must match the intact
    // image.
    EXPECT_EQ (image.getPixelAt (50, 150), intact.getPixelAt (50, 150));
}

TEST (EmbeddedImages, EveryListedImageDecodesAtItsSizeWithWholeFrames)
{
    // Guards the table itself: a row dropped or added changes the count before any image is
    // checked.
    ASSERT_EQ (std::size (imageSpecs), 81u);
    std::set<std::string> names;

    for (const auto& spec : imageSpecs)
    {
        SCOPED_TRACE (spec.name);
        // insert(...).second is false for a name already seen, so a duplicated row fails here.
        EXPECT_TRUE (names.insert (spec.name).second);

        const auto image = decode (spec.name);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), spec.width);
        EXPECT_EQ (image.getHeight(), spec.height);
        // A height that does not divide by the frame count would leave a partial frame, and the
        // widgets step through frames by height / frames.
        EXPECT_EQ (image.getHeight() % spec.frames, 0);
    }
}

TEST (EmbeddedImages, KnobStripsAreTransparentAroundTheKnob)
{
    // The knobs sit on the panel: the corners of every frame must let it show through.
    for (const auto& spec : imageSpecs)
    {
        // Only knob strips are checked. Buttons and panels are drawn opaque or are not filmstrips.
        if (juce::String (spec.name).startsWith ("knob_"))
        {
            SCOPED_TRACE (spec.name);
            const auto image = decode (spec.name);
            ASSERT_TRUE (image.hasAlphaChannel());
            const auto frameHeight = image.getHeight() / spec.frames;

            // Samples every twelfth frame (0, 12, …, 72 for 73 frames) at the frame's top-left
            // pixel.
            for (int frame = 0; frame < spec.frames; frame += 12)
                EXPECT_EQ (image.getPixelAt (0, frame * frameHeight).getAlpha(), 0);
        }
    }
}

/** The brightest pixel along a ray from the frame's centre: the cream pointer lights it up. */
int brightestAlong (const juce::Image& strip, int frame, int frameHeight, float angleDegrees)
{
    // Angles run clockwise from straight up. Because y grows downward, x adds r·sin and y
    // subtracts r·cos. For a 100-pixel frame, reach is 41 and r steps by half a pixel from 10.25
    // up to just under 36.9. That keeps the sampling off the centre cap and off the rim.
    const auto centreX = 0.5f * static_cast<float> (strip.getWidth());
    const auto centreY = 0.5f * static_cast<float> (frameHeight) + static_cast<float> (frame * frameHeight);
    const auto reach = 0.41f * static_cast<float> (juce::jmin (strip.getWidth(), frameHeight));
    const auto angle = juce::degreesToRadians (angleDegrees);
    int brightest = 0;

    for (float r = 0.25f * reach; r < 0.9f * reach; r += 0.5f)
    {
        const auto colour = strip.getPixelAt (juce::roundToInt (centreX + r * std::sin (angle)), juce::roundToInt (centreY - r * std::cos (angle)));
        // Brightness is 0–1, scaled to 0–255 and rounded, so the callers' thresholds of 190 and
        // 150 are on that scale.
        brightest = juce::jmax (brightest, juce::roundToInt (colour.getBrightness() * 255.0f));
    }

    return brightest;
}

TEST (EmbeddedImages, KnobsTurnClockwiseFromSevenToFiveOClock)
{
    // Frame 0 is the bottom of the travel, pointing to 7 o'clock; the last frame points to 5 o'clock.
    for (const auto& spec : imageSpecs)
    {
        if (! juce::String (spec.name).startsWith ("knob_"))
            continue;

        SCOPED_TRACE (spec.name);
        const auto image = decode (spec.name);
        const auto frameHeight = image.getHeight() / spec.frames;
        const auto last = spec.frames - 1;

        // At 30° per hour, 7 o'clock is −150° and 5 o'clock is +150°. Frame 0 must be lit at −150°
        // and dark at +150°, the last frame the reverse, and frame last / 2 (36 of 0–72) lit at
        // 0°.
        EXPECT_GT (brightestAlong (image, 0, frameHeight, -150.0f), 190);
        EXPECT_LT (brightestAlong (image, 0, frameHeight, 150.0f), 150);
        EXPECT_GT (brightestAlong (image, last, frameHeight, 150.0f), 190);
        EXPECT_LT (brightestAlong (image, last, frameHeight, -150.0f), 150);
        EXPECT_GT (brightestAlong (image, last / 2, frameHeight, 0.0f), 190) << "mid-travel points straight up";
    }
}

TEST (EmbeddedImages, LookupRejectsNamesThatAreNotResourceNames)
{
    struct Case
    {
        const char* name;
        const char* why;
    };

    const Case cases[] = {
        { nullptr, "null" },
        { "", "empty" },
        { "panel_3d.png", "file name with a dot" },
        { "panel_3d", "no type suffix" },
        { "PANEL_3D_PNG", "wrong case" },
        { "panel_3d_png ", "trailing blank" },
        { "CabinBold_ttf", "font table name" },
        // Same 31-based hash as "panel_3d_png" ('p' + 1, 'a' - 31): only a name check tells them apart.
        { "qBnel_3d_png", "hash collision" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.why);
        // Preset to a nonzero value so the test sees that a failed lookup resets it to 0 and does
        // not merely leave it alone.
        int numBytes = 123;
        EXPECT_EQ (getNamedImageResource (c.name, numBytes), nullptr);
        EXPECT_EQ (numBytes, 0);
    }

    int numBytes = 0;
    EXPECT_NE (getNamedImageResource ("panel_3d_png", numBytes), nullptr);
    // A real name returns data with a size above 8 bytes, so the rejections above are not from a
    // lookup that fails for everything.
    EXPECT_GT (numBytes, 8);
}

TEST (ImageCache, RepeatedLookupsShareTheDecodedPixels)
{
    UiImageResources cache;
    const auto first = cache.getImage ("button_polarity_on_png");
    const auto second = cache.getImage ("button_polarity_on_png");

    ASSERT_TRUE (first.isValid());
    // Equal pixel-data pointers mean both images share one decoded bitmap, not two equal copies.
    EXPECT_EQ (first.getPixelData(), second.getPixelData());
    // Two lookups of one name make a single cache entry.
    EXPECT_EQ (cache.getNumCachedImages(), 1u);
    EXPECT_EQ (first.getWidth(), 71);
}

TEST (ImageCache, NamesOfTheSameEncodedBytesShareOneDecodedImage)
{
    // Most knob strips are the same picture, embedded once under several names; each is decoded once.
    UiImageResources cache;
    size_t sharedPairs = 0;

    for (const auto& a : imageSpecs)
    {
        for (const auto& b : imageSpecs)
        {
            if (&a == &b)
                continue;

            int bytesA = 0, bytesB = 0;
            // Equal pointers from the lookup mean the two names embed the very same bytes. Pixel
            // sharing must hold exactly for those pairs and for no others.
            const bool sameBytes = getNamedImageResource (a.name, bytesA) == getNamedImageResource (b.name, bytesB);
            const bool samePixels = cache.getImage (a.name).getPixelData() == cache.getImage (b.name).getPixelData();
            EXPECT_EQ (samePixels, sameBytes) << a.name << " and " << b.name;
            sharedPairs += samePixels ? 1 : 0;
        }
    }

    EXPECT_GT (sharedPairs, 0u);
    // Every ordered pair of distinct rows is visited (81 × 80). The count of cached entries still
    // equals the number of names, so entries are per name even where the pixels are shared.
    EXPECT_EQ (cache.getNumCachedImages(), std::size (imageSpecs));
}

TEST (ImageCache, ForgottenImagesDecodeAgainWhileTheirHoldersKeepThem)
{
    UiImageResources cache;
    const auto held = cache.getImage ("panel_3d_png");
    const auto mix = cache.getImage ("knob_comp_mix_png");
    // mix and shared_ratio embed the same bytes, so they share one decoded bitmap. Three names are
    // cached at this point.
    EXPECT_EQ (mix.getPixelData(), cache.getImage ("knob_comp_shared_ratio_png").getPixelData());
    const auto ratio = cache.getImage ("knob_comp_shared_ratio_png");
    ASSERT_TRUE (held.isValid());

    cache.forget ("panel_3d_png");
    // Forgetting drops one name's entry, leaving 2, while the held Image keeps its own reference
    // to the pixels.
    EXPECT_EQ (cache.getNumCachedImages(), 2u);
    EXPECT_EQ (held.getWidth(), 1600) << "the holder keeps its pixels";
    const auto again = cache.getImage ("panel_3d_png");
    // A new lookup decodes into a new bitmap, but it must hold the same picture: the pixel compare
    // at (800, 400) checks that.
    EXPECT_NE (again.getPixelData(), held.getPixelData()) << "decoded afresh";
    EXPECT_EQ (again.getPixelAt (800, 400).getARGB(), held.getPixelAt (800, 400).getARGB());

    // A name of shared bytes goes alone: the others keep showing the decoded copy.
    cache.forget ("knob_comp_mix_png");
    EXPECT_EQ (cache.getImage ("knob_comp_shared_ratio_png").getPixelData(), ratio.getPixelData());
    // After forgetting mix, looking it up again finds the pixels still cached under shared_ratio
    // instead of decoding a new copy.
    EXPECT_EQ (cache.getImage ("knob_comp_mix_png").getPixelData(), ratio.getPixelData());
    // Forgetting an unknown name or a null pointer must do nothing, with no crash.
    cache.forget ("nothing_png");
    cache.forget (nullptr);
}

TEST (ImageCache, UnknownNamesGiveInvalidImagesAndCacheNothing)
{
    UiImageResources cache;
    // One real entry first, so the loop can show that failed lookups do not grow the count past 1.
    cache.getImage ("button_slope_0_png");

    // Slope has only segments 0 and 1, so index 2 is unknown. The others are a dotted file name,
    // an empty name and a null pointer.
    for (const char* name : { "button_slope_2_png", "button_slope_0.png", "", static_cast<const char*> (nullptr) })
    {
        EXPECT_FALSE (cache.getImage (name).isValid());
        EXPECT_EQ (cache.getNumCachedImages(), 1u);
    }
}

TEST (ImageCache, SharedCacheLivesWhileHeldAndAWhileAfterAndDecodesAgainAfterwards)
{
    std::weak_ptr<UiImageResources> watcher;
    juce::Image heldPanel;

    {
        auto first = rwgl7304::ui::getSharedImageResources();
        auto second = rwgl7304::ui::getSharedImageResources();
        ASSERT_NE (first, nullptr);
        EXPECT_EQ (first, second);

        // Nothing is decoded up front: each image when it is first drawn.
        EXPECT_EQ (first->getNumCachedImages(), 0u);
        heldPanel = first->getImage ("panel_3d_png");
        // Reads a pixel so the panel is actually decoded; decoding is lazy, so without this no
        // pixels would exist to count as kept bytes.
        heldPanel.getPixelAt (0, 0);
        ASSERT_TRUE (heldPanel.isValid());
        EXPECT_EQ (heldPanel.getWidth(), 1600);

        watcher = first;
        first.reset();
        EXPECT_FALSE (watcher.expired()) << "one holder is left";
    }

    // Kept a while for an editor opened again soon, with its pixels, then let go.
    ASSERT_FALSE (watcher.expired()) << "the cache outlives its last holder for a while";
    // The one decoded image is 1600 × 850 at 3 bytes per pixel, so this is the whole of the kept
    // pixel data.
    EXPECT_EQ (rwgl7304::ui::getKeptImageBytes(), 1600u * 850u * 3u);
    EXPECT_EQ (rwgl7304::ui::getSharedImageResources(), watcher.lock()) << "and the next editor finds it";
    // Releasing by hand frees the kept cache at once, without waiting for the keep time, and the
    // kept byte count drops to 0.
    rwgl7304::ui::releaseKeptImageResources();
    EXPECT_TRUE (watcher.expired()) << "let go, the cache is freed";
    EXPECT_EQ (rwgl7304::ui::getKeptImageBytes(), 0u);

    auto next = rwgl7304::ui::getSharedImageResources();
    const auto decodedAgain = next->getImage ("panel_3d_png");
    ASSERT_TRUE (decodedAgain.isValid());
    // A new shared cache decodes afresh, while heldPanel still holds the old bitmap.
    EXPECT_NE (decodedAgain.getPixelData(), heldPanel.getPixelData());
}

// Fake clock in milliseconds at namespace scope, so the captureless lambda handed to
// setImageKeepClock can read it.
std::atomic<juce::uint32> keeperNow { 1000 };

TEST (ImageCache, AKeptCacheIsFreedOnceNoOneHeldItForTheKeepTime)
{
    // A message loop is needed for the keeper's own timer in the last part of the test.
    const juce::ScopedJuceInitialiser_GUI gui;
    // Starts from no kept cache, so an earlier test's shared cache cannot satisfy this one.
    rwgl7304::ui::releaseKeptImageResources();
    rwgl7304::ui::setImageKeepClock ([] { return keeperNow.load(); });
    std::weak_ptr<UiImageResources> watcher = rwgl7304::ui::getSharedImageResources();

    const auto passes = [] (juce::uint32 milliseconds) {
        keeperNow += milliseconds;
        rwgl7304::ui::checkKeptImageResources();
    };

    // Holder released at time 1000. After 29000 ms with no holder the cache is still kept, which
    // fits a 30000 ms keep time.
    passes (0);
    passes (29000);
    EXPECT_FALSE (watcher.expired()) << "kept for the keep time";

    // A holder in the meantime starts the time again.
    {
        const auto held = watcher.lock();
        // While a holder exists, even 40000 ms frees nothing, and the wait starts again from the
        // check after it lets go.
        passes (40000);
        EXPECT_FALSE (watcher.expired());
    }

    // Fresh start at 70000. After 29999 ms the cache survives; one more millisecond makes the full
    // 30000 and frees it.
    passes (0);
    passes (29999);
    EXPECT_FALSE (watcher.expired());
    passes (1);
    EXPECT_TRUE (watcher.expired()) << "freed after the keep time without a holder";

    // The keeper's own timer makes the same check.
    rwgl7304::ui::setImageKeepTime (40);
    watcher = rwgl7304::ui::getSharedImageResources();

    // Each look moves the clock past the keep time, so two of the timer's checks free it.
    EXPECT_TRUE (testwait::runUntil ([&watcher] {
        keeperNow += 100;
        return watcher.expired();
    }));
    // Puts back the 30000 ms keep time the steps above relied on and drops the fake clock, so
    // later tests run on real time.
    rwgl7304::ui::setImageKeepTime (30000);
    rwgl7304::ui::setImageKeepClock (nullptr);
}

/** Records what a toggle or switch is handed, in the shape the editor's widgets take it. */
struct RecordingToggle
{
    // Stores the faces in the order given, so index 0, 1 and 2 show which image arrived as off, on
    // and pressed.
    void setImages (juce::Image off, juce::Image on, juce::Image pressed) { faces = { off, on, pressed }; }
    std::vector<juce::Image> faces;
};

// Reports a segment count the test chooses and records the faces, so the test can check that the
// loader asks for exactly that many.
struct RecordingSwitch
{
    int getNumSegments() const { return segmentCount; }
    void setImages (std::vector<juce::Image> images) { faces = std::move (images); }
    int segmentCount = 0;
    std::vector<juce::Image> faces;
};

TEST (ImageNaming, ToggleFacesArriveOffOnPressed)
{
    UiImageResources cache;
    RecordingToggle toggle;
    rwgl7304::ui::loadToggleImages (cache, toggle, "polarity");

    ASSERT_EQ (toggle.faces.size(), 3u);
    const char* expected[] = { "button_polarity_off_png", "button_polarity_on_png", "button_polarity_pressed_png" };

    for (size_t i = 0; i < 3; ++i)
    {
        ASSERT_TRUE (toggle.faces[i].isValid());
        // Same bitmap as a direct lookup of each expected name, so the faces come from the cache
        // and in off, on, pressed order.
        EXPECT_EQ (toggle.faces[i].getPixelData(), cache.getImage (expected[i]).getPixelData()) << expected[i];
    }
}

TEST (ImageNaming, SwitchSegmentsArriveInSegmentOrder)
{
    struct Case
    {
        const char* name;
        int segments;
    };

    for (const auto& c : { Case { "eq_mode", 3 }, Case { "gate_mode", 2 }, Case { "comp_mode", 3 }, Case { "slope", 2 } })
    {
        SCOPED_TRACE (c.name);
        // A fresh cache per case keeps one case's entries from being looked up by another.
        UiImageResources cache;
        RecordingSwitch control;
        control.segmentCount = c.segments;
        rwgl7304::ui::loadSwitchImages (cache, control, c.name);

        ASSERT_EQ (control.faces.size(), static_cast<size_t> (c.segments));

        for (int i = 0; i < c.segments; ++i)
        {
            // Segment i is expected under button_<name>_<i>_png, for example button_eq_mode_2_png.
            const auto name = "button_" + juce::String (c.name) + "_" + juce::String (i) + "_png";
            ASSERT_TRUE (control.faces[(size_t) i].isValid());
            EXPECT_EQ (control.faces[(size_t) i].getPixelData(), cache.getImage (name.toRawUTF8()).getPixelData()) << name;
        }
    }
}

TEST (ImageNaming, MissingFacesArriveAsInvalidImages)
{
    UiImageResources cache;
    RecordingToggle toggle;
    // No button_bypass_* images are embedded, yet the toggle still gets three faces, each invalid.
    rwgl7304::ui::loadToggleImages (cache, toggle, "bypass");
    ASSERT_EQ (toggle.faces.size(), 3u);

    for (const auto& face : toggle.faces)
        EXPECT_FALSE (face.isValid());

    RecordingSwitch control;
    control.segmentCount = 3;
    // Asked for three segments, the loader fills all three slots: slope_1 exists, while slope_2
    // does not and arrives invalid.
    rwgl7304::ui::loadSwitchImages (cache, control, "slope");
    ASSERT_EQ (control.faces.size(), 3u);
    EXPECT_TRUE (control.faces[1].isValid());
    EXPECT_FALSE (control.faces[2].isValid()) << "the slope switch has two segments";
}
} // namespace

namespace
{
TEST (ImageCache, AStripDecodesTheFramesDrawnAndNoMore)
{
    UiImageResources cache;
    const auto strip = cache.getImage ("knob_input_trim_db_png");
    // The strip reports its full 224 × 16352 size (73 frames of 224) before any pixel is decoded,
    // so the byte count is still 0.
    ASSERT_EQ (strip.getBounds(), juce::Rectangle<int> (0, 0, 224, 16352));
    EXPECT_EQ (cache.getDecodedBytes(), 0u);

    // One decoded frame: 224 × 224 pixels at 4 bytes each, 200704 bytes.
    const auto frameBytes = 224u * 224u * 4u;
    juce::Image target (juce::Image::ARGB, 60, 60, true, juce::SoftwareImageType());

    {
        juce::Graphics g (target);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        // Both draws read frame 5 (source y 1120), and the second reuses the first's decoding, so
        // one frame's worth is counted.
        g.drawImage (strip, 0, 0, 60, 60, 0, 224 * 5, 224, 224);
        g.drawImage (strip, 0, 0, 60, 60, 0, 224 * 5, 224, 224);
    }

    EXPECT_EQ (cache.getDecodedBytes(), frameBytes) << "frame 5 alone, once";
    EXPECT_NE (target.getPixelAt (30, 30).getAlpha(), 0) << "and drawn";
    // Clipping to frame 72 and rescaling reads those pixels, so only that frame is decoded next.
    strip.getClippedImage ({ 0, 224 * 72, 224, 224 }).rescaled (112, 112);
    EXPECT_EQ (cache.getDecodedBytes(), 2 * frameBytes) << "the last frame too";
    // A second lookup returns the same lazily decoded strip, so a pixel of frame 72 agrees between
    // the two.
    EXPECT_EQ (cache.getImage ("knob_input_trim_db_png").getPixelAt (100, 224 * 72 + 100), strip.getPixelAt (100, 224 * 72 + 100));

    // Read access to the whole bitmap forces every frame to decode: 73 × 200704 bytes.
    const juce::Image::BitmapData whole (strip, juce::Image::BitmapData::readOnly);
    EXPECT_EQ (cache.getDecodedBytes(), 73 * frameBytes);
}
} // namespace
