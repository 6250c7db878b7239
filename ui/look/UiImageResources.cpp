#include "UiImageResources.h"

#include "PackedImage.h"
#include "RwglResources.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rwgl7304::ui
{
namespace
{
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

juce::uint32 millisecondCounter()
{
    return juce::Time::getMillisecondCounter();
}

std::atomic<juce::uint32 (*)()> keeperClock { millisecondCounter };

/** Hands the freed heap back to the system. glibc keeps what the images' neighbours on the heap
    freed (a host would hold it for the rest of its session) until asked. */
void returnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim (0);
#endif
}

void keepWindowImages (bool shouldKeep)
{
#if JUCE_LINUX || JUCE_BSD
    juce::ComponentPeer::setKeepsWindowImageForNextWindow (shouldKeep);
#else
    juce::ignoreUnused (shouldKeep);
#endif
}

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

    /** Notes whether anyone else holds the cache; deletes this keeper once no one has for the keep
        time. */
    void check()
    {
        const auto now = keeperClock.load()();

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

private:
    void timerCallback() override { check(); }
};

/** The embedded image as software pixels whose frames are decompressed when first drawn. */
juce::Image decodeEmbedded (const char* data, int numBytes)
{
    return loadPackedImage (data, static_cast<size_t> (juce::jmax (0, numBytes)));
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

size_t UiImageResources::getDecodedBytes() const
{
    size_t bytes = 0;

    for (const auto& [data, image] : decodedByData)
        bytes += getResidentImageBytes (image);

    return bytes + getResidentImageBytes (backdrop);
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
        // The window image of a closed editor is kept as long as the images are, so a reopen paints
        // into memory that is already there.
        keepWindowImages (true);
        cache = std::shared_ptr<UiImageResources> (new UiImageResources(), [] (UiImageResources* gone) {
            delete gone;
            keepWindowImages (false);
            returnFreedMemory();
        });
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

void setImageKeepClock (juce::uint32 (*millisecondsNow)())
{
    keeperClock = millisecondsNow != nullptr ? millisecondsNow : millisecondCounter;
}

void checkKeptImageResources()
{
    CacheKeeper* keeper = nullptr;

    {
        const juce::SpinLock::ScopedLockType scopedLock (sharedHolder.lock);
        keeper = sharedHolder.keeper;
    }

    if (keeper != nullptr)
        keeper->check();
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
