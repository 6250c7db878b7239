#pragma once

#include <juce_graphics/juce_graphics.h>
#include <array>
#include <map>
#include <memory>
#include <vector>

namespace rwgl7304::ui
{
/** The cache of decoded embedded images, keyed by resource name ("panel_3d_png").
    One instance is shared by all open editors (getSharedImageResources). Message thread only. */
class UiImageResources
{
public:
    /** The decoded image of that resource, sharing pixels with the cached copy (and with every
        other name of the same encoded bytes); an invalid image, cached as nothing, when there is
        no such resource. A resource that fails to decode is cached as an invalid image. */
    juce::Image getImage (const char* resourceName);

    /** Drops the cache's copy of that resource (holders keep theirs); the next getImage decodes it
        again. */
    void forget (const char* resourceName);

    /** How many names the cache holds (decoded or failed). */
    size_t getNumCachedImages() const noexcept { return images.size(); }

    /** Fetches these images as getImage does, one after the other, but decodes the ones not yet
        decoded side by side on the machine's cores first. The thread that calls it. */
    void preload (const char* const* names, size_t count);

    /** The bytes of decoded pixels the cache holds (each decoded copy once), the backdrop too. */
    size_t getDecodedBytes() const;

    /** The main panel's backdrop (its header and zoomed panel image) as last drawn for this many
        pixels per panel unit, shared by every panel at that scale; invalid when none is kept. */
    juce::Image findBackdrop (float scale) const;
    /** Keeps a backdrop drawn for a scale, in place of the one kept before. */
    void keepBackdrop (float scale, const juce::Image& image);

private:
    std::map<juce::String, juce::Image> images;
    /** The same images by their encoded bytes, which several names may share. */
    std::map<const char*, juce::Image> decodedByData;
    juce::Image backdrop;
    float backdropScale = 0.0f;
};

/** The process-wide cache, created (with the main panel's images decoded) when there is none. It is
    kept for a while after the last holder let it go, so an editor opened again soon finds it, and
    freed after that (or when JUCE shuts down). Any thread that creates an editor. */
std::shared_ptr<UiImageResources> getSharedImageResources();

/** Lets the kept cache go now; it is freed once no holder is left. Message thread. */
void releaseKeptImageResources();

/** How long the cache is kept after the last holder let it go (30 s unless set); for a keeper made
    after the call. Any thread. */
void setImageKeepTime (juce::uint32 milliseconds);

/** The clock the keep time is measured on, read on each check of the keeper's timer; null for the
    system's millisecond counter. Message thread. */
using ImageKeepClock = juce::uint32 (*)() noexcept;
void setImageKeepClock (ImageKeepClock clock);

/** The bytes of decoded pixels of the shared cache, while it lives. Any thread. */
size_t getKeptImageBytes();

/** The three faces of toggle `name`, fetched as "button_<name>_pressed_png", "_on_png", "_off_png". */
struct ToggleImages
{
    juce::Image off;
    juce::Image on;
    juce::Image pressed;
};

/** Fetches the faces of toggle `name` (pressed, on, off, in that order). Message thread. */
ToggleImages getToggleImages (UiImageResources& resources, const juce::String& name);

/** The faces "button_<name>_<i>_png" for the segments i = 0 .. segmentCount - 1, in segment order.
    Message thread. */
std::vector<juce::Image> getSwitchImages (UiImageResources& resources, const juce::String& name, int segmentCount);

/** Hands toggle `name`'s faces to `toggle.setImages (off, on, pressed)`. Message thread. */
template <typename Toggle>
void loadToggleImages (UiImageResources& resources, Toggle& toggle, const juce::String& name)
{
    auto faces = getToggleImages (resources, name);
    toggle.setImages (faces.off, faces.on, faces.pressed);
}

/** Hands the segment faces of switch `name` to `switchControl.setImages`, one per segment
    (`switchControl.getNumSegments()`). Message thread. */
template <typename Switch>
void loadSwitchImages (UiImageResources& resources, Switch& switchControl, const juce::String& name)
{
    switchControl.setImages (getSwitchImages (resources, name, switchControl.getNumSegments()));
}
} // namespace rwgl7304::ui
