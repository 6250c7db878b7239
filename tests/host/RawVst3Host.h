#pragma once

// A minimal VST3 host on the bare SDK interfaces, without JUCE, so that a test sees exactly what
// the plug-in binary does inside IAudioProcessor::process. The host's own side of a process call
// (buffers, parameter change lists) is allocated up front and never allocates or locks.

#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <array>
#include <string>
#include <vector>

namespace hostcheck
{
namespace Vst = Steinberg::Vst;

/** A host-owned object handed to the plug-in: its lifetime is the host's, so reference counts are
    not kept. */
template <typename Interface>
class HostObject : public Interface
{
public:
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID wanted, void** obj) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual (wanted, Interface::iid)
            || Steinberg::FUnknownPrivate::iidEqual (wanted, Steinberg::FUnknown::iid))
        {
            *obj = this;
            return Steinberg::kResultOk;
        }

        *obj = nullptr;
        return Steinberg::kNoInterface;
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

/** The automation points of one parameter within one block, in fixed storage. */
class ParameterQueue final : public HostObject<Vst::IParamValueQueue>
{
public:
    void reset (Vst::ParamID newId)
    {
        id = newId;
        numPoints = 0;
    }

    Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    Steinberg::int32 PLUGIN_API getPointCount() override { return numPoints; }
    Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& offset, Vst::ParamValue& value) override;
    Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32 offset, Vst::ParamValue value, Steinberg::int32& index) override;

private:
    struct Point
    {
        Steinberg::int32 offset = 0;
        Vst::ParamValue value = 0.0;
    };

    Vst::ParamID id = 0;
    std::array<Point, 16> points {};
    Steinberg::int32 numPoints = 0;
};

/** One block's parameter changes, in either direction, in fixed storage. */
class ParameterChanges final : public HostObject<Vst::IParameterChanges>
{
public:
    void clear() { numQueues = 0; }

    /** Adds a point to the parameter's queue; false when the storage is full. */
    bool add (Vst::ParamID id, Steinberg::int32 offset, Vst::ParamValue value);

    Steinberg::int32 PLUGIN_API getParameterCount() override { return numQueues; }
    Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
    Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID& id, Steinberg::int32& index) override;

private:
    std::array<ParameterQueue, 160> queues {};
    Steinberg::int32 numQueues = 0;
};

/** IBStream::seek over a stream of size bytes whose read position is position. */
Steinberg::tresult seekWithin (Steinberg::int64& position, Steinberg::int64 size, Steinberg::int64 pos, Steinberg::int32 mode,
                               Steinberg::int64* result);

/** IBStream::tell of a stream at position. */
Steinberg::tresult tellAt (Steinberg::int64 position, Steinberg::int64* pos);

/** A byte stream in memory, as a host hands the plug-in for its state. */
class MemoryStream final : public HostObject<Steinberg::IBStream>
{
public:
    MemoryStream() = default;
    explicit MemoryStream (std::vector<char> initial) : bytes (std::move (initial)) {}

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override;

    const std::vector<char>& data() const { return bytes; }

private:
    std::vector<char> bytes;
    Steinberg::int64 position = 0;
};

/** Which parameters the plug-in's controller declares, by their flags. */
struct DeclaredParameters
{
    std::vector<Vst::ParamID> automatable; ///< neither bypass nor program change
    Vst::ParamID bypass = 0;
    Vst::ParamID program = 0;
    Steinberg::int32 programSteps = 0;
    bool hasBypass = false;
    bool hasProgram = false;
};

/** A plug-in binary (the .so inside a bundle) loaded and instantiated through the bare VST3
    interfaces: module entry, factory, component with its audio processor, edit controller,
    connected to each other as a DAW connects them. */
class RawVst3Plugin
{
public:
    /** What the destructor does with the module once the instance has gone. */
    enum class Module
    {
        staysLoaded, ///< as most test programs want: JUCE's threads and singletons of other instances stay valid
        unloaded     ///< dlclose, as a host that lets the plug-in go does
    };

    explicit RawVst3Plugin (const std::string& binaryPath, Module module = Module::staysLoaded);
    ~RawVst3Plugin();

    /** Empty when loading worked, else what failed. */
    const std::string& error() const { return failure; }

    /** The vendor the factory names. */
    const std::string& vendor() const { return factoryVendor; }

    DeclaredParameters declaredParameters();

    /** Stereo main input, stereo sidechain and stereo output, the sidechain active or not. */
    bool arrangeBuses (bool sidechainActive);

    /** setupProcessing for 32-bit real-time processing, then setActive and setProcessing. */
    bool start (double sampleRate, Steinberg::int32 maxBlockSize);
    void stop();

    /** The two halves of an instance, which a host terminates and releases in an order of its own. */
    enum class Part
    {
        component, ///< with its audio processor
        controller
    };

    /** Disconnects the two parts (once) and terminates one, as a host closing the instance does;
        the destructor then leaves it alone. */
    void terminate (Part);
    /** Drops the host's references to one part; the destructor terminates nothing it no longer holds. */
    void release (Part);

    /** The component's state, as a DAW saves it with a project. */
    std::vector<char> saveState();

    /** Gives the blob to the component and then to the controller, as a DAW loads a project;
        true when the component accepted it. */
    bool restoreState (const std::vector<char>& blob);

    Vst::IAudioProcessor& processor() { return *audioProcessor; }
    Vst::IEditController& controller() { return *editController; }
    Vst::IComponent& component() { return *pluginComponent; }

private:
    struct Host final : HostObject<Vst::IHostApplication>
    {
        Steinberg::tresult PLUGIN_API getName (Vst::String128 name) override;
        Steinberg::tresult PLUGIN_API createInstance (Steinberg::TUID, Steinberg::TUID, void** obj) override;
    };

    bool load (const std::string& binaryPath);
    /** Stops processing and disconnects the two parts, once. */
    void disconnect();

    Host host;
    Module module;
    void* library = nullptr;
    std::string factoryVendor;
    bool moduleEntered = false;
    Steinberg::IPtr<Steinberg::IPluginFactory> factory;
    Steinberg::IPtr<Vst::IComponent> pluginComponent;
    Steinberg::IPtr<Vst::IAudioProcessor> audioProcessor;
    Steinberg::IPtr<Vst::IEditController> editController;
    Steinberg::IPtr<Vst::IConnectionPoint> componentConnection, controllerConnection;
    bool componentInitialised = false, controllerInitialised = false;
    bool active = false, processing = false;
    std::string failure;
};

/** The host's side of process calls: a stereo main input, a stereo sidechain and a stereo output
    of up to the announced block size, input and output parameter changes and a transport, all
    allocated up front. */
class HostBlock
{
public:
    HostBlock (Steinberg::int32 maxBlockSize, double sampleRate, bool sidechainActive);

    /** The next block's data: a fresh input signal, cleared output and no parameter changes yet. */
    Vst::ProcessData& next (Steinberg::int32 numSamples);

    ParameterChanges& inputChanges() { return inChanges; }
    const float* output (int channel) const { return channelPointers[(size_t) (2 * channelsPerBus + channel)]; }
    Steinberg::int32 maximumSamples() const { return capacity; }
    Vst::ProcessData& data() { return processData; }

private:
    static constexpr int channelsPerBus = 2;
    Steinberg::int32 capacity;
    double rate;
    int64_t position = 0;
    std::vector<float> storage;
    std::array<float*, 3 * channelsPerBus> channelPointers {};
    std::array<Vst::AudioBusBuffers, 2> inputBuses {};
    std::array<Vst::AudioBusBuffers, 1> outputBuses {};
    ParameterChanges inChanges, outChanges;
    Vst::ProcessContext context {};
    Vst::ProcessData processData;
};
} // namespace hostcheck
