// Every widget in every state, and the popup menu's item kinds, as PNG sheets at scales 1 and 2,
// the knobs also at the panel's 75 % x 1.055.

#include "Renders.h"
#include "processor/PluginProcessor.h"
#include "ui/widgets/ClipLamp.h"
#include "ui/widgets/FilmstripFrames.h"
#include "ui/widgets/FilmstripKnob.h"
#include "ui/widgets/FilmstripMeter.h"
#include "ui/widgets/GateKeyMeter.h"
#include "ui/widgets/GrStepLamps.h"
#include "ui/widgets/KnobBubble.h"
#include "ui/widgets/LevelBars.h"
#include "ui/look/PanelLayout.h"
#include "ui/widgets/PresetStepButton.h"
#include "ui/widgets/SegmentSwitch.h"
#include "ui/widgets/StencilToggle.h"
#include "ui/widgets/TransportSafeComboBox.h"
#include "ui/look/UiImageResources.h"
#include "ui/look/UiPalette.h"
#include "ui/look/VintageLookAndFeel.h"

namespace renders
{
namespace
{
using namespace rwgl7304::ui;

/** What a tile shows behind its widget: the header strip, or the panel image around the widget's
    own place on it (panel-image pixels of the widget's top left). */
struct Backdrop
{
    // An empty optional means the header gradient. panel stores the point of the panel image that
    // is to sit under the widget's top left.
    static Backdrop header() { return {}; }
    static Backdrop panel (int x, int y) { return { juce::Point<int> (x, y) }; }

    std::optional<juce::Point<int>> panelAt;
};

/** A grid of captioned tiles, each drawn by a function in its own design pixels. */
class Sheet
{
public:
    // columns must be above zero, because render divides by it.
    explicit Sheet (int columnsToUse) : columns (columnsToUse) {}

    void add (const juce::String& caption, int w, int h, Backdrop backdrop, std::function<void (juce::Graphics&)> draw)
    {
        tiles.push_back ({ caption, w, h, backdrop, std::move (draw) });
    }

    void add (const juce::String& caption, juce::Component& c, Backdrop backdrop)
    {
        // The component is captured by reference and drawn only when the sheet renders, so it must
        // outlive the sheet. Its size is read now: a later setSize does not resize the tile.
        add (caption, c.getWidth(), c.getHeight(), backdrop, [&c] (juce::Graphics& g) { c.paintEntireComponent (g, false); });
    }

    void write (RenderLog& log, const juce::String& name, float scale, const juce::Image& panelImage) const
    {
        log.save (render (scale, panelImage), "gallery/" + name + "@" + juce::String (scale, 3));
    }

    juce::Image render (float scale, const juce::Image& panelImage) const
    {
        // Every cell has one size: the largest tile plus padding, so widgets of different sizes
        // line up in the grid. For example, a 96 x 44 toggle needs a cell of at least 120 x 84.
        constexpr int pad = 12, captionHeight = 16;
        int cellW = 0, cellH = 0;
        for (const auto& t : tiles)
        {
            cellW = juce::jmax (cellW, t.w + 2 * pad);
            cellH = juce::jmax (cellH, t.h + 2 * pad + captionHeight);
        }

        // Rows are found by ceiling division: 36 tiles in 6 columns make 6 rows, and 37 make 7.
        const auto rows = (static_cast<int> (tiles.size()) + columns - 1) / columns;
        const auto width = cellW * columns, height = cellH * rows;
        // Tiles are laid out in design pixels and drawn through the scale transform, so one layout
        // serves every scale. Only the image size is rounded; the image starts cleared.
        juce::Image image (juce::Image::ARGB, juce::roundToInt (width * scale), juce::roundToInt (height * scale), true);
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            g.fillAll (juce::Colour (0xff4a4640u));

            for (size_t i = 0; i < tiles.size(); ++i)
            {
                const auto& t = tiles[i];
                const juce::Rectangle<int> cell ((static_cast<int> (i) % columns) * cellW, (static_cast<int> (i) / columns) * cellH, cellW, cellH);
                const auto area = cell.withTrimmedBottom (captionHeight);

                // The cell is never smaller than its tile plus padding, so the widget is centred
                // in the area above the caption.
                const juce::Point<int> origin (area.getCentreX() - t.w / 2, area.getCentreY() - t.h / 2);

                // The header kind gets a gradient. The panel kind is drawn only when the panel
                // image loaded; otherwise the tile shows the sheet's fill.
                if (! t.backdrop.panelAt.has_value())
                {
                    g.setGradientFill (juce::ColourGradient (UiPalette::headerTop, 0.0f, (float) area.getY(), UiPalette::headerBottom,
                                                             0.0f, (float) area.getBottom(), false));
                    g.fillRect (area.reduced (2));
                }
                else if (panelImage.isValid())
                {
                    // The offset is chosen so that panel pixel panelAt lands exactly on origin.
                    // Drawing at area - source works out to origin - panelAt. For example, panelAt
                    // (209, 408) with origin (40, 30) puts the image at (-169, -378).
                    const auto source = *t.backdrop.panelAt - (origin - area.getPosition());
                    juce::Graphics::ScopedSaveState clip (g);
                    // The clip keeps the large panel image inside its own tile. The saved state is
                    // restored before the caption is drawn.
                    g.reduceClipRegion (area.reduced (2));
                    g.drawImageAt (panelImage, area.getX() - source.x, area.getY() - source.y);
                }

                g.setColour (UiPalette::cream.withAlpha (0.8f));
                g.setFont (11.0f);
                g.drawText (t.caption, cell.withTop (area.getBottom()), juce::Justification::centred, true);

                // The clip and translation are scoped to this tile, so the next tile starts from
                // the sheet's scale alone. Each draw callback paints with its top left at (0, 0).
                juce::Graphics::ScopedSaveState state (g);
                g.reduceClipRegion (area.reduced (2));
                g.addTransform (juce::AffineTransform::translation ((float) origin.x, (float) origin.y));
                t.draw (g);
            }
        }

        return image;
    }

private:
    struct Tile
    {
        juce::String caption;
        int w, h;
        Backdrop backdrop;
        std::function<void (juce::Graphics&)> draw;
    };

    int columns;
    std::vector<Tile> tiles;
};

class WidgetGallery
{
public:
    explicit WidgetGallery (RenderLog& logToUse) : log (logToUse) {}

    void toggles();
    void switches();
    void lampsMetersAndBubble();
    void presetRowAndMenu();
    void knobs();

private:
    void writeAll (const Sheet& sheet, const juce::String& name, std::initializer_list<float> scales = { 1.0f, 2.0f })
    {
        for (const auto scale : scales)
            sheet.write (log, name, scale, panelImage);
    }

    // The gallery owns each widget in keep and returns a reference that stays valid for the
    // gallery's lifetime. The tiles' captured references rely on this.
    template <typename T, typename... Args>
    T& make (Args&&... args)
    {
        auto owned = std::make_unique<T> (std::forward<Args> (args)...);
        auto& ref = *owned;
        keep.push_back (std::move (owned));
        return ref;
    }

    RenderLog& log;
    // Members are initialised in declaration order: resources before panelImage, and fonts before
    // lookAndFeel, which is given the address of fonts.
    std::shared_ptr<UiImageResources> resources = getSharedImageResources();
    juce::Image panelImage = resources->getImage ("panel_3d_png");
    UiFonts fonts = makeUiFonts();
    VintageLookAndFeel lookAndFeel { &fonts };
    // keep is declared last, so it is destroyed first. The combo boxes that point at lookAndFeel
    // are therefore gone before lookAndFeel is.
    std::vector<std::unique_ptr<juce::Component>> keep;
};

void WidgetGallery::toggles()
{
    Sheet sheet (6);
    struct KeyState
    {
        const char* caption;
        bool on, enabled, warning;
        juce::Button::ButtonState state;
    };
    // Nine states in all: off or on, with hover and down variants, then disabled and warning for
    // each side.
    const KeyState states[] { { "off", false, true, false, juce::Button::buttonNormal },
                              { "off hover", false, true, false, juce::Button::buttonOver },
                              { "off down", false, true, false, juce::Button::buttonDown },
                              { "on", true, true, false, juce::Button::buttonNormal },
                              { "on down", true, true, false, juce::Button::buttonDown },
                              { "disabled off", false, false, false, juce::Button::buttonNormal },
                              { "disabled on", true, false, false, juce::Button::buttonNormal },
                              { "warning off", false, true, true, juce::Button::buttonNormal },
                              { "warning on", true, true, true, juce::Button::buttonNormal } };

    struct Key
    {
        const char* text;
        bool lamp;
        int w;
        Backdrop backdrop;
    };
    // Four keys, each in all nine states, make 36 tiles. Each key gives its text, lamp flag, width
    // and backdrop.
    for (const auto& key : { Key { "Bypass", true, 96, Backdrop::header() }, Key { "Undo", false, 66, Backdrop::header() },
                             Key { "\xc3\x98 Polarity", false, 71, Backdrop::panel (209, 408) }, Key { "External sidechain key", true, 64, Backdrop::panel (563, 210) } })
    {
        for (const auto& s : states)
        {
            // Each state gets its own toggle because tiles paint live components only when the
            // sheet is written. A single shared widget would show only its last state in every
            // tile.
            auto& t = make<StencilToggle> (juce::String::fromUTF8 (key.text), key.lamp, &fonts);
            t.setSize (key.w, 44);
            t.setToggleState (s.on, juce::dontSendNotification);
            t.setEnabled (s.enabled);
            t.setWarning (s.warning);
            t.setState (s.state);
            // The caption keeps the first 8 characters of the key text, so "External sidechain
            // key" is shown as "External".
            sheet.add (juce::String::fromUTF8 (key.text).substring (0, 8) + " " + s.caption, t, key.backdrop);
        }
    }

    struct ImageToggle
    {
        const char* base;
        int x, y, w;
    };
    for (const auto& [base, x, y, w] : { ImageToggle { "gate_in", 493, 173, 45 }, ImageToggle { "ext_sc", 563, 210, 64 },
                                         ImageToggle { "polarity", 209, 408, 71 }, ImageToggle { "auto_release", 690, 210, 64 } })
    {
        for (const auto& s : states)
        {
            // Hover is skipped for the image toggles, so each base gives 8 tiles, 32 in all.
            if (s.state == juce::Button::buttonOver)
                continue;

            auto& t = make<StencilToggle> ("In", true, &fonts);
            t.setSize (w, 44);
            loadToggleImages (*resources, t, base);
            t.setToggleState (s.on, juce::dontSendNotification);
            t.setEnabled (s.enabled);
            t.setWarning (s.warning);
            t.setState (s.state);
            sheet.add (juce::String (base) + " " + s.caption, t, Backdrop::panel (x, y));
        }
    }

    writeAll (sheet, "toggles");
}

void WidgetGallery::switches()
{
    Sheet sheet (6);
    struct SwitchSpec
    {
        juce::StringArray labels;
        int w, h;
        bool vertical;
        float maxCap;
        const char* images;
        Backdrop backdrop;
    };

    for (const auto& spec : { SwitchSpec { { "Expand", "Gate" }, 111, 44, false, 26.0f, "gate_mode", Backdrop::panel (375, 173) },
                              SwitchSpec { { "FET", "Tube", "VCA" }, 148, 44, false, 26.0f, "comp_mode", Backdrop::panel (561, 173) },
                              SwitchSpec { { "-12dB", "-18dB" }, 82, 44, false, 20.0f, "slope", Backdrop::panel (205, 592) },
                              SwitchSpec { { "Noble", "Consl", "Pure" }, 47, 84, true, 26.0f, "eq_mode", Backdrop::panel (889, 179) },
                              SwitchSpec { { "A", "B" }, 74, 44, false, 26.0f, nullptr, Backdrop::header() } })
    {
        // Each spec is drawn once plainly and once with its images where it names a set. The A/B
        // spec names none, so it appears only drawn. That makes 22 tiles, plus the disabled one
        // below.
        for (const auto withImages : { false, true })
        {
            if (withImages && spec.images == nullptr)
                continue;

            // One switch is made per selectable index, so each selection gets its own tile.
            for (int index = 0; index < spec.labels.size(); ++index)
            {
                auto& s = make<SegmentSwitch> (spec.labels, &fonts);
                s.setSize (spec.w, spec.h);
                s.vertical = spec.vertical;
                s.maxCapHeight = spec.maxCap;
                s.setSelectedIndex (index, false);
                if (withImages)
                    loadSwitchImages (*resources, s, spec.images);
                sheet.add (spec.labels[index] + (withImages ? " image" : " drawn"), s, spec.backdrop);
            }
        }
    }

    // The disabled switch has no images loaded, so it shows only the drawn style.
    auto& disabled = make<SegmentSwitch> (juce::StringArray { "FET", "Tube", "VCA" }, &fonts);
    disabled.setSize (148, 44);
    disabled.setEnabled (false);
    sheet.add ("disabled", disabled, Backdrop::panel (561, 173));

    writeAll (sheet, "switches");
}

void WidgetGallery::lampsMetersAndBubble()
{
    Sheet sheet (6);

    for (const auto lit : { false, true })
    {
        auto& lamp = make<ClipLamp>();
        lamp.setSize (44, 44);
        lamp.setLit (lit);
        sheet.add (lit ? "clip lit" : "clip dark", lamp, Backdrop::panel (1123, 367));
    }

    for (const auto dB : { 0.0f, 1.5f, 4.0f, 8.0f })
    {
        auto& lamps = make<GrStepLamps>();
        lamps.setSize (66, 24);
        lamps.update (dB, true);
        sheet.add ("GR " + juce::String (dB, 1) + " dB", lamps, Backdrop::panel (674, 260));
    }

    // The first pair is inactive, and its caption reads "gate off" whatever dB it carries.
    for (const auto& [active, dB] : { std::pair { false, 10.0f }, std::pair { true, 0.0f }, std::pair { true, 4.5f }, std::pair { true, 30.0f } })
    {
        auto& meter = make<GateKeyMeter>();
        meter.setSize (64, 145);
        meter.setState (active, dB);
        sheet.add (active ? "gate " + juce::String (dB, 1) + " dB" : juce::String ("gate off"), meter, Backdrop::panel (476, 248));
    }

    // The 30 x 40 size is far below the 64 x 145 used above.
    auto& tiny = make<GateKeyMeter>();
    tiny.setSize (30, 40);
    tiny.setState (true, 30.0f);
    sheet.add ("gate too small", tiny, Backdrop::panel (476, 248));

    struct Levels
    {
        const char* caption;
        std::vector<std::array<float, 4>> feed;
    };
    for (const auto& levels : { Levels { "silence", { { -120.0f, -120.0f, -120.0f, -120.0f } } },
                                Levels { "-30/-12/-3/0 dB", { { -30.0f, -12.0f, -3.0f, 0.0f } } },
                                Levels { "peaks held", { { 0.0f, -6.0f, -20.0f, 3.0f } } },
                                Levels { "over +24", { { 40.0f, 40.0f, 40.0f, 40.0f } } } })
    {
        auto& bars = make<LevelBars>();
        bars.setSize (80, 248);
        for (const auto& v : levels.feed)
            bars.setLevels (v[0], v[1], v[2], v[3]);
        // Only for this case do twelve more frames at -40 dB follow the loud one, so the tile
        // shows the bars after the levels have dropped.
        if (juce::String (levels.caption) == "peaks held")
            for (int i = 0; i < 12; ++i)
                bars.setLevels (-40.0f, -40.0f, -40.0f, -40.0f);
        sheet.add (levels.caption, bars, Backdrop::panel (1132, 405));
    }

    // Frames 0, 60 and 119 are the first, middle and last of the strip's 120 frames.
    for (const auto frame : { 0, 60, 119 })
    {
        auto& needle = make<FilmstripMeter> (resources->getImage ("meter_gr_needle_png"), 120);
        needle.setSize (160, 116);
        needle.frameIndex = frame;
        sheet.add ("needle " + juce::String (frame), needle, Backdrop::panel (1266, 221));
    }

    for (const auto* text : { "-10.0 dB", "4.0:1", "A long help text that does not fit" })
    {
        auto& bubble = make<KnobBubble> (&fonts);
        bubble.setSize (110, 30);
        bubble.text = text;
        sheet.add ("bubble", bubble, Backdrop::panel (700, 330));
    }

    writeAll (sheet, "lamps-meters");
}

void WidgetGallery::presetRowAndMenu()
{
    Sheet sheet (4);

    // Three texts: a preset name, a scale and an empty one. The empty one skips setText, so the
    // "Presets" placeholder is shown.
    for (const auto& [text, w] : { std::pair { "Vocal Sheen *", 336 }, std::pair { "100%", 92 }, std::pair { "", 336 } })
    {
        for (const auto down : { false, true })
        {
            auto& combo = make<TransportSafeComboBox>();
            combo.setLookAndFeel (&lookAndFeel);
            combo.setColour (juce::ComboBox::textColourId, UiPalette::cream);
            combo.setTextWhenNothingSelected ("Presets");
            combo.setSize (w, 44);
            if (juce::String (text).isNotEmpty())
                combo.setText (text, juce::dontSendNotification);
            // This lays out the box's child label at the new size before anything paints it.
            combo.resized();
            sheet.add (juce::String (down ? "combo down " : "combo ") + text, w, 44, Backdrop::header(),
                       [&combo, down, this] (juce::Graphics& g) {
                           // The box draws itself up; pressed, the look-and-feel's face is drawn under its label.
                           if (! down)
                           {
                               combo.paintEntireComponent (g, false);
                               return;
                           }

                           // The pressed face is drawn with isButtonDown true and zero arrow-area
                           // arguments. The child label, if there is one, is then painted on top
                           // at its own position.
                           lookAndFeel.drawComboBox (g, combo.getWidth(), combo.getHeight(), true, 0, 0, 0, 0, combo);
                           if (auto* label = combo.getChildComponent (0))
                           {
                               juce::Graphics::ScopedSaveState state (g);
                               g.addTransform (juce::AffineTransform::translation (label->getPosition().toFloat()));
                               label->paintEntireComponent (g, false);
                           }
                       });
        }
    }

    for (const auto right : { false, true })
    {
        for (const auto state : { juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown })
        {
            auto& step = make<PresetStepButton> (right ? "Next preset" : "Previous preset");
            step.pointsRight = right;
            step.setSize (44, 44);
            step.setState (state);
            // Only " down" is added to the caption, so the normal and hover tiles share a caption.
            sheet.add (juce::String (right ? "next" : "previous") + (state == juce::Button::buttonDown ? " down" : ""), step, Backdrop::header());
        }

        auto& off = make<PresetStepButton> ("disabled");
        off.pointsRight = right;
        off.setSize (44, 44);
        off.setEnabled (false);
        sheet.add ("disabled", off, Backdrop::header());
    }

    // The popup menu: background, section headers, every item kind.
    sheet.add ("popup menu", 260, 300, Backdrop::header(),
               [this] (juce::Graphics& g) {
                   const juce::PopupMenu::Options options;
                   lookAndFeel.drawPopupMenuBackgroundWithOptions (g, 260, 300, options);
                   // Rows stack from y = 4, 24 pixels per header or item and 10 for the separator.
                   // The list ends at 4 + 24 + 144 + 10 + 24 + 48 = 254, inside the 300-pixel
                   // tile.
                   int y = 4;
                   const auto header = [&] (const juce::String& name) {
                       lookAndFeel.drawPopupMenuSectionHeaderWithOptions (g, { 0, y, 260, 24 }, name, options);
                       y += 24;
                   };
                   const auto item = [&] (const juce::String& text, bool enabled, bool ticked, bool highlighted) {
                       juce::PopupMenu::Item entry (text);
                       entry.isEnabled = enabled;
                       entry.isTicked = ticked;
                       lookAndFeel.drawPopupMenuItemWithOptions (g, { 0, y, 260, 24 }, highlighted, entry, options);
                       y += 24;
                   };
                   header ("factory");
                   item ("Init", true, false, false);
                   item ("Vocal Sheen (ticked)", true, true, false);
                   item ("Drum Bus Glue (highlighted)", true, false, true);
                   item ("Ticked and highlighted", true, true, true);
                   item ("Disabled item", false, false, false);
                   item ("Disabled, hovered", false, false, true);
                   juce::PopupMenu::Item separator;
                   separator.isSeparator = true;
                   lookAndFeel.drawPopupMenuItemWithOptions (g, { 0, y, 260, 10 }, false, separator, options);
                   y += 10;
                   header ("user presets");
                   item ("A very long preset name that will not fit into the menu", true, false, false);
                   item ("Save Preset...", true, false, false);
               });

    writeAll (sheet, "preset-row-menu");
}

void WidgetGallery::knobs()
{
    Sheet sheet (8);

    for (const auto& layout : knobLayoutTable)
    {
        // The gain-reduction meter entry is left out. Every other layout gets three tiles, at 0,
        // 0.5 and 1 of its range.
        if (juce::String (layout.key) == "meter.gr")
            continue;

        for (const auto proportion : { 0.0, 0.5, 1.0 })
        {
            auto& knob = make<FilmstripKnob> (resources->getImage (layout.image), 73, knobFrameMap());
            knob.setName (layout.key);
            knob.setRange (0.0, 1.0);
            knob.setValue (proportion);
            knob.setSize (layout.width, layout.height);
            // The caption keeps 18 characters of the key plus the value to one decimal, for
            // example "comp.thresholdDb 0.5".
            sheet.add (juce::String (layout.key).substring (0, 18) + " " + juce::String (proportion, 1), knob, Backdrop::panel (layout.x, layout.y));
        }
    }

    // The hover outline, drawn as the knob draws it (no pointer in a test).
    for (const auto* key : { "comp.thresholdDb", "sat.driveDb" })
    {
        // Each key listed here must exist in the layout table, because the result is used without
        // a check.
        const auto* layout = findKnobLayout (key);
        auto& knob = make<FilmstripKnob> (resources->getImage (layout->image), 73, knobFrameMap());
        knob.setName (key);
        knob.setSize (layout->width, layout->height);
        sheet.add (juce::String (key) + " hover", layout->width, layout->height, Backdrop::panel (layout->x, layout->y),
                   [&knob, key] (juce::Graphics& g) {
                       knob.paintEntireComponent (g, false);
                       // The outline is inset 3 pixels on each side; a 64 x 64 knob gets a 58 x 58
                       // outline at (3, 3).
                       const juce::Rectangle<float> outline (3.0f, 3.0f, knob.getWidth() - 6.0f, knob.getHeight() - 6.0f);
                       g.setColour (UiPalette::amber.withAlpha (0.72f));
                       if (juce::String (key) == "sat.driveDb")
                           g.drawRoundedRectangle (outline, 8.0f, 1.2f);
                       else
                           g.drawEllipse (outline, 1.6f);
                   });
    }

    // The third scale is 0.75 × 1.055 = 0.79125, written as "0.791" in the file name.
    writeAll (sheet, "knobs", { 1.0f, 2.0f, 0.75f * 1.055f });

    // The smallest window draws the strips at about 0.4 of their pixels: blown up four times,
    // pixel for pixel, to judge the resampling.
    Sheet detail (4);
    for (const auto* key : { "input.trimDb", "comp.thresholdDb", "eq.body.q", "sat.driveDb" })
    {
        const auto* layout = findKnobLayout (key);
        auto& knob = make<FilmstripKnob> (resources->getImage (layout->image), 73, knobFrameMap());
        knob.setRange (0.0, 1.0);
        // All four knobs sit at 0.3 of the same 0 to 1 range, so only the strips differ between
        // tiles.
        knob.setValue (0.3);
        knob.setSize (layout->width, layout->height);
        detail.add (key, knob, Backdrop::panel (layout->x, layout->y));
    }
    for (const auto scale : { 0.75f * 1.055f, 1.0f })
    {
        // Each small render is enlarged four times with nearest-neighbour sampling, so every
        // source pixel becomes a 4 x 4 block and none are smoothed.
        const auto small = detail.render (scale, panelImage);
        juce::Image blownUp (juce::Image::ARGB, small.getWidth() * 4, small.getHeight() * 4, true);
        {
            juce::Graphics g (blownUp);
            g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
            g.drawImageTransformed (small, juce::AffineTransform::scale (4.0f));
        }
        log.save (blownUp, "gallery/knobs-detail@" + juce::String (scale, 3) + "x4");
    }
}

/** The widgets where the panel puts them, at the smallest, the base and the largest window size. */
void renderWholeEditor (RenderLog& log)
{
    for (const auto percent : { 75, 100, 200 })
    {
        RWGL7304AudioProcessor processor;
        // The scale is set before the editor is created, giving one fresh processor per size.
        processor.uiScalePercent = percent;
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());

        // A missing editor counts as a failure, and the loop goes on with the next size.
        if (editor == nullptr)
        {
            ++log.failures;
            continue;
        }

        log.save (editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f), "gallery/editor@" + juce::String (percent));
        // The processor is told before the editor is destroyed, so it drops its pointer to the
        // editor first.
        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }
}
} // namespace

void renderWidgetGallery (RenderLog& log)
{
    // The gallery and all its widgets live until this function returns, so they outlast the editor
    // renders too.
    WidgetGallery gallery (log);
    gallery.toggles();
    gallery.switches();
    gallery.lampsMetersAndBubble();
    gallery.presetRowAndMenu();
    gallery.knobs();
    renderWholeEditor (log);
}
} // namespace renders
