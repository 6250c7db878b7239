#include "UiImageResources.h"

#include "RwglResources.h"

#include <algorithm>

namespace rwgl7304::ui
{
namespace
{
/** What every main panel draws at once: decoded while the first editor opens. The knob strips are
    in the order of the panel's knob layout table. */
constexpr std::array<const char*, 35> preloadOrder {
    "panel_3d_png",
    "meter_gr_needle_png",
    "knob_comp_makeup_db_png",
    "knob_comp_mix_png",
    "knob_comp_sc_gain_db_png",
    "knob_comp_sc_hpf_hz_png",
    "knob_comp_shared_attack_ms_png",
    "knob_comp_shared_ratio_png",
    "knob_comp_shared_release_ms_png",
    "knob_comp_threshold_db_png",
    "knob_eq_air_amount_db_png",
    "knob_eq_air_frequency_png",
    "knob_eq_body_amount_db_png",
    "knob_eq_body_frequency_png",
    "knob_eq_body_q_png",
    "knob_eq_focus_amount_db_png",
    "knob_eq_focus_frequency_png",
    "knob_eq_focus_q_png",
    "knob_eq_foundation_amount_db_png",
    "knob_eq_foundation_frequency_png",
    "knob_gate_attack_ms_png",
    "knob_gate_hold_ms_png",
    "knob_gate_range_db_png",
    "knob_gate_release_ms_png",
    "knob_gate_sc_hpf_hz_png",
    "knob_gate_sc_lpf_hz_png",
    "knob_gate_threshold_db_png",
    "knob_input_hpf_hz_png",
    "knob_input_lpf_hz_png",
    "knob_input_trim_db_png",
    "knob_output_trim_db_png",
    "knob_sat_character_png",
    "knob_sat_drive_db_png",
    "knob_tone_tilt_db_png",
    "meter_gr_needle_png",
};

/** Lives from load to unload, so a cache can always be found or made. */
struct SharedImageHolder
{
    juce::SpinLock lock;
    std::weak_ptr<UiImageResources> instance;
};

SharedImageHolder sharedHolder;
} // namespace

juce::Image UiImageResources::getImage (const char* resourceName)
{
    if (resourceName == nullptr || *resourceName == 0)
        return {};

    const juce::String name (resourceName);

    if (auto found = images.find (name); found != images.end())
        return found->second;

    int numBytes = 0;
    const char* data = resources::getNamedImageResource (resourceName, numBytes);

    if (data == nullptr)
        return {};

    // Names whose images are the same bytes (most knob strips) share one decoded copy.
    if (auto same = decodedByData.find (data); same != decodedByData.end())
    {
        images.emplace (name, same->second);
        return same->second;
    }

    auto decoded = juce::ImageFileFormat::loadFrom (data, static_cast<size_t> (numBytes));

    // Plain software pixels, so drawing a film-strip frame only copies a sub-rectangle.
    if (decoded.isValid())
        decoded = juce::SoftwareImageType().convert (decoded);

    images.emplace (name, decoded);
    decodedByData.emplace (data, decoded);
    return decoded;
}

void UiImageResources::forget (const char* resourceName)
{
    if (resourceName == nullptr)
        return;

    const auto found = images.find (juce::String (resourceName));

    if (found == images.end())
        return;

    const auto pixels = found->second.getPixelData();
    images.erase (found);

    // The decoded copy goes too unless another name still shows it.
    if (std::none_of (images.begin(), images.end(), [&] (const auto& entry) { return entry.second.getPixelData() == pixels; }))
        for (auto entry = decodedByData.begin(); entry != decodedByData.end(); ++entry)
            if (entry->second.getPixelData() == pixels)
            {
                decodedByData.erase (entry);
                break;
            }
}

std::shared_ptr<UiImageResources> getSharedImageResources()
{
    const juce::SpinLock::ScopedLockType scopedLock (sharedHolder.lock);

    if (auto existing = sharedHolder.instance.lock())
        return existing;

    auto created = std::make_shared<UiImageResources>();

    for (const auto* name : preloadOrder)
        created->getImage (name);

    sharedHolder.instance = created;
    return created;
}

ToggleImages getToggleImages (UiImageResources& resources, const juce::String& name)
{
    const auto face = [&] (const char* state) {
        return resources.getImage (("button_" + name + "_" + state + "_png").toRawUTF8());
    };

    ToggleImages faces;
    faces.pressed = face ("pressed");
    faces.on = face ("on");
    faces.off = face ("off");
    return faces;
}

std::vector<juce::Image> getSwitchImages (UiImageResources& resources, const juce::String& name, int segmentCount)
{
    std::vector<juce::Image> segments;

    for (int index = 0; index < segmentCount; ++index)
        segments.push_back (resources.getImage (("button_" + name + "_" + juce::String (index) + "_png").toRawUTF8()));

    return segments;
}
} // namespace rwgl7304::ui
