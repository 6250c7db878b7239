#include "UiImageResources.h"

#include "RwglResources.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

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

class CacheKeeper;

/** Lives from load to unload, so a cache can always be found or made. */
struct SharedImageHolder
{
    juce::SpinLock lock;
    std::weak_ptr<UiImageResources> instance;
    /** Holds the cache while no panel does, for a while; null when nothing keeps it. */
    CacheKeeper* keeper = nullptr;
};

SharedImageHolder sharedHolder;

/** How long the decoded images stay after the last panel let them go: an editor closed and opened
    again (a host showing another track, a window toggled) then opens at once. */
std::atomic<juce::uint32> keptAfterLastPanelMs { 30000 };

juce::uint32 systemMilliseconds() noexcept
{
    return juce::Time::getMillisecondCounter();
}

/** Where the keeper reads the time. */
std::atomic<ImageKeepClock> keepClock { systemMilliseconds };

/** Holds the shared cache and lets it go once no one else has held it for keptAfterLastPanelMs.
    Deleted at the latest when JUCE shuts down (the last plug-in instance goes). */
class CacheKeeper final : private juce::Timer, private juce::DeletedAtShutdown
{
public:
    explicit CacheKeeper (std::shared_ptr<UiImageResources> cache) : kept (std::move (cache))
    {
        startTimer (static_cast<int> (juce::jlimit (1u, 1000u, keptAfterLastPanelMs.load() / 4)));
    }

    ~CacheKeeper() override
    {
        stopTimer();
        std::shared_ptr<UiImageResources> released;

        {
            const juce::SpinLock::ScopedLockType scopedLock (sharedHolder.lock);

            if (sharedHolder.keeper == this)
                sharedHolder.keeper = nullptr;

            released = std::move (kept);
        }
    }

    std::shared_ptr<UiImageResources> kept;
    juce::uint32 unusedSinceMs = 0;
    bool unused = false;

private:
    void timerCallback() override
    {
        const auto now = keepClock.load()();

        {
            const juce::SpinLock::ScopedLockType scopedLock (sharedHolder.lock);

            if (kept.use_count() > 1)
            {
                unused = false;
                return;
            }

            if (! unused)
            {
                unused = true;
                unusedSinceMs = now;
                return;
            }

            if (now - unusedSinceMs < keptAfterLastPanelMs.load())
                return;
        }

        delete this;
    }
};

/** Decodes one embedded image into plain software pixels, so drawing a film-strip frame only
    copies a sub-rectangle. Any thread. */
juce::Image decodeEmbedded (const char* data, int numBytes)
{
    auto decoded = juce::ImageFileFormat::loadFrom (data, static_cast<size_t> (numBytes));

    if (decoded.isValid())
        decoded = juce::SoftwareImageType().convert (decoded);

    return decoded;
}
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

    auto decoded = decodeEmbedded (data, numBytes);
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

void UiImageResources::preload (const char* const* names, size_t count)
{
    struct Decode
    {
        const char* data = nullptr;
        int numBytes = 0;
        juce::Image image;
    };

    std::vector<Decode> decodes;

    for (size_t i = 0; i < count; ++i)
    {
        int numBytes = 0;
        const char* data = resources::getNamedImageResource (names[i], numBytes);

        if (data != nullptr && decodedByData.count (data) == 0
            && std::none_of (decodes.begin(), decodes.end(), [data] (const Decode& d) { return d.data == data; }))
            decodes.push_back ({ data, numBytes, {} });
    }

    // The largest first, so that no core is left with a large one at the end.
    std::sort (decodes.begin(), decodes.end(), [] (const Decode& a, const Decode& b) { return a.numBytes > b.numBytes; });

    std::atomic<size_t> next { 0 };
    const auto decodeRemaining = [&] {
        for (auto i = next++; i < decodes.size(); i = next++)
            decodes[i].image = decodeEmbedded (decodes[i].data, decodes[i].numBytes);
    };

    const auto cores = static_cast<size_t> (juce::jmax (1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> helpers;

    try
    {
        while (helpers.size() + 1 < juce::jmin (cores, decodes.size()))
            helpers.emplace_back (decodeRemaining);
    }
    catch (const std::system_error&)
    {
        // No more threads: the ones there are (this one at least) decode the rest.
    }

    decodeRemaining();

    for (auto& helper : helpers)
        helper.join();

    for (auto& decode : decodes)
        decodedByData.emplace (decode.data, decode.image);

    for (size_t i = 0; i < count; ++i)
        getImage (names[i]);
}

size_t UiImageResources::getDecodedBytes() const
{
    size_t bytes = 0;

    for (const auto& [data, image] : decodedByData)
        if (image.isValid())
            bytes += static_cast<size_t> (image.getWidth()) * static_cast<size_t> (image.getHeight())
                     * static_cast<size_t> (juce::Image::BitmapData (image, juce::Image::BitmapData::readOnly).pixelStride);

    if (backdrop.isValid())
        bytes += static_cast<size_t> (backdrop.getWidth()) * static_cast<size_t> (backdrop.getHeight())
                 * static_cast<size_t> (juce::Image::BitmapData (backdrop, juce::Image::BitmapData::readOnly).pixelStride);

    return bytes;
}

juce::Image UiImageResources::findBackdrop (float scale) const
{
    return backdrop.isValid() && backdropScale == scale ? backdrop : juce::Image();
}

void UiImageResources::keepBackdrop (float scale, const juce::Image& image)
{
    backdrop = image;
    backdropScale = scale;
}

std::shared_ptr<UiImageResources> getSharedImageResources()
{
    const juce::SpinLock::ScopedLockType scopedLock (sharedHolder.lock);

    auto cache = sharedHolder.instance.lock();

    if (cache == nullptr)
    {
        cache = std::make_shared<UiImageResources>();
        cache->preload (preloadOrder.data(), preloadOrder.size());
        sharedHolder.instance = cache;
    }

    if (sharedHolder.keeper == nullptr)
        sharedHolder.keeper = new CacheKeeper (cache);

    return cache;
}

void releaseKeptImageResources()
{
    CacheKeeper* keeper = nullptr;

    {
        const juce::SpinLock::ScopedLockType scopedLock (sharedHolder.lock);
        keeper = std::exchange (sharedHolder.keeper, nullptr);
    }

    delete keeper;
}

void setImageKeepTime (juce::uint32 milliseconds)
{
    keptAfterLastPanelMs = milliseconds;
}

void setImageKeepClock (ImageKeepClock clock)
{
    keepClock = clock != nullptr ? clock : systemMilliseconds;
}

size_t getKeptImageBytes()
{
    const juce::SpinLock::ScopedLockType scopedLock (sharedHolder.lock);
    const auto cache = sharedHolder.instance.lock();
    return cache != nullptr ? cache->getDecodedBytes() : 0;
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
