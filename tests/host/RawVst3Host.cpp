/*
 * A bare VST3 host: it loads a plug-in binary with dlopen, creates the component and its edit
 * controller from the factory, and connects them. It also supplies the host-side objects a process
 * call reads, in fixed storage. RawVst3Plugin::load goes forward from module entry to the
 * connected pair. terminate, release and the destructor undo those steps in reverse, and each step
 * checks flags so nothing is undone twice. HostBlock sets up one ProcessData whose pointers stay
 * fixed, and next() refills it for every block. Callers add input changes after next() and before
 * process().
 */
#include "RawVst3Host.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/ustring.h>
#include <pluginterfaces/vst/vstspeaker.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <dlfcn.h>

namespace hostcheck
{
using namespace Steinberg;

//==============================================================================
tresult PLUGIN_API ParameterQueue::getPoint (int32 index, int32& offset, Vst::ParamValue& value)
{
    // Points stored past numPoints from an earlier block stay in the array, but this check keeps
    // them out of reach.
    if (index < 0 || index >= numPoints)
        return kResultFalse;

    offset = points[(size_t) index].offset;
    value = points[(size_t) index].value;
    return kResultTrue;
}

tresult PLUGIN_API ParameterQueue::addPoint (int32 offset, Vst::ParamValue value, int32& index)
{
    // With 16 points stored, the call is refused instead of growing the array, so a process call
    // never allocates.
    if (numPoints == (int32) points.size())
        return kResultFalse;

    index = numPoints;
    // Points are kept in the order they were added and are not sorted by offset.
    points[(size_t) numPoints++] = { offset, value };
    return kResultTrue;
}

bool ParameterChanges::add (Vst::ParamID id, int32 offset, Vst::ParamValue value)
{
    // add (5, 0, 0.1) followed by add (5, 64, 0.2) puts both points in one queue for id 5. The
    // call returns false when all 160 queues or that queue's 16 points are in use.
    int32 index = 0;
    auto* queue = addParameterData (id, index);
    return queue != nullptr && queue->addPoint (offset, value, index) == kResultTrue;
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData (int32 index)
{
    return index >= 0 && index < numQueues ? &queues[(size_t) index] : nullptr;
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData (const Vst::ParamID& id, int32& index)
{
    for (int32 i = 0; i < numQueues; ++i)
    {
        if (queues[(size_t) i].getParameterId() == id)
        {
            index = i;
            return &queues[(size_t) i];
        }
    }

    if (numQueues == (int32) queues.size())
        return nullptr;

    index = numQueues;
    // clear() only resets the count, so a reused queue still holds the previous block's points
    // until reset empties it.
    queues[(size_t) numQueues].reset (id);
    return &queues[(size_t) numQueues++];
}

//==============================================================================
tresult PLUGIN_API MemoryStream::read (void* buffer, int32 numBytes, int32* numBytesRead)
{
    const auto available = (int64) bytes.size() - position;
    // count is clamped to the bytes left. With 10 bytes at position 8, a request for 4 bytes reads
    // 2. After a seek past the end, count is 0 and the call still succeeds.
    const auto count = (int32) std::max<int64> (0, std::min<int64> (numBytes, available));

    if (count > 0)
        std::memcpy (buffer, bytes.data() + position, (size_t) count);

    position += count;

    if (numBytesRead != nullptr)
        *numBytesRead = count;

    return kResultTrue;
}

tresult PLUGIN_API MemoryStream::write (void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytes < 0)
        return kInvalidArgument;

    // A write past the end grows the vector. If a seek left a gap beyond the old size, resize
    // fills that gap with zeros.
    if ((size_t) position + (size_t) numBytes > bytes.size())
        bytes.resize ((size_t) position + (size_t) numBytes);

    std::memcpy (bytes.data() + position, buffer, (size_t) numBytes);
    position += numBytes;

    if (numBytesWritten != nullptr)
        *numBytesWritten = numBytes;

    return kResultTrue;
}

tresult seekWithin (int64& position, int64 size, int64 pos, int32 mode, int64* result)
{
    // kIBSeekSet counts from 0, kIBSeekCur from the current position, and any other mode from the
    // end. With a size of 100, seek (-10, end) gives 90.
    const auto base = mode == IBStream::kIBSeekSet ? 0 : (mode == IBStream::kIBSeekCur ? position : size);

    // A negative target is refused and the position stays where it was. Targets past the end are
    // allowed.
    if (base + pos < 0)
        return kResultFalse;

    position = base + pos;

    if (result != nullptr)
        *result = position;

    return kResultTrue;
}

tresult tellAt (int64 position, int64* pos)
{
    if (pos != nullptr)
        *pos = position;

    return kResultTrue;
}

tresult PLUGIN_API MemoryStream::seek (int64 pos, int32 mode, int64* result)
{
    return seekWithin (position, (int64) bytes.size(), pos, mode, result);
}

tresult PLUGIN_API MemoryStream::tell (int64* pos)
{
    return tellAt (position, pos);
}

//==============================================================================
tresult PLUGIN_API RawVst3Plugin::Host::getName (Vst::String128 name)
{
    UString (name, 128).assign (u"rwgl raw VST3 host");
    return kResultOk;
}

// The host makes no objects for the plug-in, and *obj is set to null so the caller finds nothing.
tresult PLUGIN_API RawVst3Plugin::Host::createInstance (TUID, TUID, void** obj)
{
    *obj = nullptr;
    return kNotImplemented;
}

RawVst3Plugin::RawVst3Plugin (const std::string& binaryPath, Module moduleAfterwards) : module (moduleAfterwards)
{
    // A factory that comes back null fails without a message of its own, so the generic one is
    // used.
    if (! load (binaryPath) && failure.empty())
        failure = "loading failed";
}

RawVst3Plugin::~RawVst3Plugin()
{
    // All plug-in objects are terminated and released before ModuleExit and dlclose, because their
    // code lives in the library.
    terminate (Part::controller);
    terminate (Part::component);
    release (Part::controller);
    release (Part::component);
    factory = nullptr;

    // ModuleExit is called only when ModuleEntry was called and succeeded.
    if (moduleEntered)
        if (auto exitModule = (bool (*)()) dlsym (library, "ModuleExit"))
            exitModule();

    if (module == Module::unloaded && library != nullptr)
        dlclose (library);
}

void RawVst3Plugin::disconnect()
{
    // Processing and activation end before the connection points are cut.
    stop();

    if (componentConnection != nullptr && controllerConnection != nullptr)
    {
        componentConnection->disconnect (controllerConnection);
        controllerConnection->disconnect (componentConnection);
    }

    // Clearing both pointers makes a later call do nothing beyond stop().
    componentConnection = nullptr;
    controllerConnection = nullptr;
}

void RawVst3Plugin::terminate (Part part)
{
    disconnect();

    // Only a part that is still initialised is terminated. The flag is then cleared so the
    // destructor does not terminate it a second time.
    if (part == Part::controller && controllerInitialised)
        editController->terminate();
    else if (part == Part::component && componentInitialised)
        pluginComponent->terminate();

    (part == Part::controller ? controllerInitialised : componentInitialised) = false;
}

void RawVst3Plugin::release (Part part)
{
    disconnect();

    if (part == Part::controller)
    {
        controllerInitialised = false;
        editController = nullptr;
        return;
    }

    componentInitialised = false;
    // The processor was queried from the component, so both are dropped together.
    audioProcessor = nullptr;
    pluginComponent = nullptr;
}

bool RawVst3Plugin::load (const std::string& binaryPath)
{
    // RTLD_NOW resolves every symbol here, so a missing one fails at load. RTLD_LOCAL keeps this
    // copy's symbols from binding to other loaded modules.
    library = dlopen (binaryPath.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (library == nullptr)
    {
        failure = std::string ("dlopen: ") + dlerror();
        return false;
    }

    // ModuleEntry is optional; when present it receives the library handle.
    if (auto enterModule = (bool (*) (void*)) dlsym (library, "ModuleEntry"))
    {
        if (! enterModule (library))
        {
            failure = "ModuleEntry returned false";
            return false;
        }

        moduleEntered = true;
    }

    auto getFactory = (IPluginFactory * (*) ()) dlsym (library, "GetPluginFactory");

    if (getFactory == nullptr)
    {
        failure = "no GetPluginFactory";
        return false;
    }

    // owned adopts the reference GetPluginFactory returns without adding one.
    factory = owned (getFactory());

    if (factory == nullptr)
        return false;

    PFactoryInfo factoryInfo {};

    if (factory->getFactoryInfo (&factoryInfo) == kResultOk)
        factoryVendor = factoryInfo.vendor;

    for (int32 i = 0; i < factory->countClasses(); ++i)
    {
        PClassInfo info {};

        // Only the first class in the audio-effect category is tried. The break stops the loop
        // even when creating it fails.
        if (factory->getClassInfo (i, &info) != kResultOk || std::strcmp (info.category, kVstAudioEffectClass) != 0)
            continue;

        Vst::IComponent* created = nullptr;

        if (factory->createInstance (info.cid, Vst::IComponent::iid, (void**) &created) == kResultOk)
            pluginComponent = owned (created);

        break;
    }

    if (pluginComponent == nullptr)
    {
        failure = "no audio module class";
        return false;
    }

    if (pluginComponent->initialize (&host) != kResultOk)
    {
        failure = "IComponent::initialize failed";
        return false;
    }

    // The flag is set before the later checks, so a failure after this point still gets terminate
    // in the destructor.
    componentInitialised = true;
    audioProcessor = FUnknownPtr<Vst::IAudioProcessor> (pluginComponent);

    if (audioProcessor == nullptr)
    {
        failure = "the component has no IAudioProcessor";
        return false;
    }

    TUID controllerId {};

    if (pluginComponent->getControllerClassId (controllerId) != kResultOk)
    {
        failure = "no controller class";
        return false;
    }

    Vst::IEditController* createdController = nullptr;

    if (factory->createInstance (controllerId, Vst::IEditController::iid, (void**) &createdController) != kResultOk)
    {
        failure = "the controller could not be created";
        return false;
    }

    editController = owned (createdController);

    if (editController->initialize (&host) != kResultOk)
    {
        failure = "IEditController::initialize failed";
        return false;
    }

    controllerInitialised = true;
    // Connection points are optional, and the parts are connected only when both provide one.
    componentConnection = FUnknownPtr<Vst::IConnectionPoint> (pluginComponent);
    controllerConnection = FUnknownPtr<Vst::IConnectionPoint> (editController);

    if (componentConnection != nullptr && controllerConnection != nullptr)
    {
        componentConnection->connect (controllerConnection);
        controllerConnection->connect (componentConnection);
    }

    return true;
}

DeclaredParameters RawVst3Plugin::declaredParameters()
{
    DeclaredParameters declared;

    for (int32 i = 0; i < editController->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};

        if (editController->getParameterInfo (i, info) != kResultOk)
            continue;

        // Flags are tested in this order, so a parameter that is both bypass and automatable
        // counts only as bypass. When two parameters are flagged bypass, the later one wins.
        if ((info.flags & Vst::ParameterInfo::kIsBypass) != 0)
        {
            declared.bypass = info.id;
            declared.hasBypass = true;
        }
        else if ((info.flags & Vst::ParameterInfo::kIsProgramChange) != 0)
        {
            declared.program = info.id;
            declared.programSteps = info.stepCount;
            declared.hasProgram = true;
        }
        else if ((info.flags & Vst::ParameterInfo::kCanAutomate) != 0)
        {
            declared.automatable.push_back (info.id);
        }
    }

    return declared;
}

bool RawVst3Plugin::arrangeBuses (bool sidechainActive)
{
    Vst::SpeakerArrangement inputs[] = { Vst::SpeakerArr::kStereo, Vst::SpeakerArr::kStereo };
    Vst::SpeakerArrangement outputs[] = { Vst::SpeakerArr::kStereo };

    // The && chain stops at the first call that does not return kResultTrue, and the remaining
    // buses are left untouched.
    return audioProcessor->setBusArrangements (inputs, 2, outputs, 1) == kResultTrue
           && pluginComponent->activateBus (Vst::kAudio, Vst::kInput, 0, true) == kResultTrue
           && pluginComponent->activateBus (Vst::kAudio, Vst::kOutput, 0, true) == kResultTrue
           && pluginComponent->activateBus (Vst::kAudio, Vst::kInput, 1, sidechainActive) == kResultTrue;
}

bool RawVst3Plugin::start (double sampleRate, int32 maxBlockSize)
{
    // The fields are mode, sample size, maximum block size and sample rate, in that order.
    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, maxBlockSize, sampleRate };

    if (audioProcessor->setupProcessing (setup) != kResultOk || pluginComponent->setActive (true) != kResultOk)
        return false;

    // active is set before setProcessing, so stop() still deactivates the component when
    // setProcessing fails.
    active = true;
    processing = audioProcessor->setProcessing (true) == kResultOk;
    return processing;
}

void RawVst3Plugin::stop()
{
    if (processing)
        audioProcessor->setProcessing (false);

    if (active)
        pluginComponent->setActive (false);

    processing = active = false;
}

std::vector<char> RawVst3Plugin::saveState()
{
    MemoryStream stream;
    // The result of getState is ignored, so a failure returns whatever was written, which may be
    // nothing.
    pluginComponent->getState (&stream);
    return stream.data();
}

bool RawVst3Plugin::restoreState (const std::vector<char>& blob)
{
    MemoryStream stream (blob);
    const bool accepted = pluginComponent->setState (&stream) == kResultTrue;
    // The component's read left the position at the end, so the stream is rewound before the
    // controller reads the same bytes. Only the component's answer is returned.
    stream.seek (0, IBStream::kIBSeekSet, nullptr);
    editController->setComponentState (&stream);
    return accepted;
}

//==============================================================================
HostBlock::HostBlock (int32 maxBlockSize, double sampleRate, bool sidechainActive)
    : capacity (maxBlockSize), rate (sampleRate),
      storage ((size_t) (maxBlockSize * 3 * channelsPerBus), 0.0f)
{
    // Channels 0–1 are the main input, 2–3 the sidechain and 4–5 the output, each maxBlockSize
    // floats long. With 512 samples, channel 4 starts at float 2048.
    for (size_t c = 0; c < channelPointers.size(); ++c)
        channelPointers[c] = storage.data() + c * (size_t) maxBlockSize;

    inputBuses[0].numChannels = channelsPerBus;
    inputBuses[0].channelBuffers32 = channelPointers.data();
    // An inactive sidechain still arrives as a bus, as most hosts send it.
    inputBuses[1].numChannels = channelsPerBus;
    inputBuses[1].channelBuffers32 = channelPointers.data() + channelsPerBus;
    // The value 3 sets bits 0 and 1, marking both sidechain channels silent.
    inputBuses[1].silenceFlags = sidechainActive ? 0 : 3;
    outputBuses[0].numChannels = channelsPerBus;
    outputBuses[0].channelBuffers32 = channelPointers.data() + 2 * channelsPerBus;

    context.sampleRate = sampleRate;
    context.tempo = 120.0;
    context.timeSigNumerator = 4;
    context.timeSigDenominator = 4;
    context.state = Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid
                    | Vst::ProcessContext::kTimeSigValid | Vst::ProcessContext::kProjectTimeMusicValid;

    processData.processMode = Vst::kRealtime;
    processData.symbolicSampleSize = Vst::kSample32;
    processData.numInputs = (int32) inputBuses.size();
    processData.numOutputs = (int32) outputBuses.size();
    // These pointers point into this object's own members, so a copy of the object would still
    // point at the original's.
    processData.inputs = inputBuses.data();
    processData.outputs = outputBuses.data();
    processData.inputParameterChanges = &inChanges;
    processData.outputParameterChanges = &outChanges;
    processData.processContext = &context;
}

Vst::ProcessData& HostBlock::next (int32 numSamples)
{
    // The count is capped at capacity: next (1000) with a capacity of 512 fills 512 samples.
    numSamples = std::min (numSamples, capacity);

    // A programme-like signal: a tone on the main input, a slower one on the sidechain.
    for (int32 i = 0; i < numSamples; ++i)
    {
        // Time counts from the running position, so the tones continue across blocks. At 48000 Hz,
        // position 48000 gives t = 1 s.
        const auto t = (double) (position + i) / rate;
        const auto main = (float) (0.4 * std::sin (2.0 * M_PI * 220.0 * t));
        const auto key = (float) (0.6 * std::sin (2.0 * M_PI * 3.0 * t));
        channelPointers[0][i] = main;
        channelPointers[1][i] = -main;
        channelPointers[2][i] = key;
        channelPointers[3][i] = key;
        // The output is zeroed on every block, so a plug-in that writes nothing leaves silence.
        channelPointers[4][i] = channelPointers[5][i] = 0.0f;
    }

    context.projectTimeSamples = position;
    context.continousTimeSamples = position;
    position += numSamples;

    // Each block starts with empty change lists, so changes must be added after next() returns.
    inChanges.clear();
    outChanges.clear();
    processData.numSamples = numSamples;
    return processData;
}
} // namespace hostcheck
