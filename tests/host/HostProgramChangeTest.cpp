// A host choosing a program through the controller's program parameter, as Ardour's preset menu
// does. The plug-in loads it later on its own message thread; the host must hear of the new values
// as a program change (restartComponent, then the program list change), never as the user's
// edits, which hosts mark as a modified preset or record as automation.

#include "RawVst3Host.h"

#include <pluginterfaces/vst/ivstunits.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace hostcheck;
using Steinberg::int32;
using Steinberg::kResultOk;
using Steinberg::tresult;

constexpr auto generousBound = std::chrono::seconds (30);

class ProgramWatchingHost final : public Vst::IComponentHandler, public Vst::IUnitHandler
{
public:
    tresult PLUGIN_API queryInterface (const Steinberg::TUID wanted, void** obj) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual (wanted, Vst::IUnitHandler::iid))
        {
            *obj = static_cast<Vst::IUnitHandler*> (this);
            return kResultOk;
        }

        if (Steinberg::FUnknownPrivate::iidEqual (wanted, Vst::IComponentHandler::iid)
            || Steinberg::FUnknownPrivate::iidEqual (wanted, Steinberg::FUnknown::iid))
        {
            *obj = static_cast<Vst::IComponentHandler*> (this);
            return kResultOk;
        }

        *obj = nullptr;
        return Steinberg::kNoInterface;
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    tresult PLUGIN_API beginEdit (Vst::ParamID) override { return count (edits); }
    tresult PLUGIN_API performEdit (Vst::ParamID, Vst::ParamValue) override { return count (edits); }
    tresult PLUGIN_API endEdit (Vst::ParamID) override { return count (edits); }

    tresult PLUGIN_API restartComponent (int32 flags) override
    {
        std::vector<double> values;

        for (const auto id : ids)
            values.push_back (controller->getParamNormalized (id));

        const std::lock_guard<std::mutex> guard (mutex);
        events.push_back ({ Event::restart, flags, 0, std::move (values) });
        changed.notify_all();
        return kResultOk;
    }

    tresult PLUGIN_API notifyUnitSelection (Vst::UnitID) override { return kResultOk; }

    tresult PLUGIN_API notifyProgramListChange (Vst::ProgramListID list, int32 program) override
    {
        const std::lock_guard<std::mutex> guard (mutex);
        events.push_back ({ Event::programList, list, program, {} });
        changed.notify_all();
        return kResultOk;
    }

    struct Event
    {
        enum Kind
        {
            restart,
            programList
        } kind;
        int32 first, second;        ///< restart flags, or the list and the program
        std::vector<double> values; ///< what the controller reported inside restartComponent
    };

    /** The events so far once a program list change has come, within the bound. */
    bool waitForProgramListChange (std::vector<Event>& out)
    {
        std::unique_lock<std::mutex> guard (mutex);
        const bool came = changed.wait_for (guard, generousBound, [this] {
            for (const auto& e : events)
                if (e.kind == Event::programList)
                    return true;

            return false;
        });

        out = std::exchange (events, {});
        return came;
    }

    int editCount()
    {
        const std::lock_guard<std::mutex> guard (mutex);
        return edits;
    }

    Vst::IEditController* controller = nullptr;
    std::vector<Vst::ParamID> ids;

private:
    tresult count (int& counter)
    {
        const std::lock_guard<std::mutex> guard (mutex);
        ++counter;
        return kResultOk;
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Event> events;
    int edits = 0;
};

Vst::ProgramListID programListOf (RawVst3Plugin& plugin)
{
    Steinberg::FUnknownPtr<Vst::IUnitInfo> units (&plugin.controller());
    Vst::ProgramListInfo info {};

    if (units == nullptr || units->getProgramListInfo (0, info) != kResultOk)
        return Vst::kNoProgramListId;

    return info.id;
}

TEST (Vst3HostProgramChange, ValuesArriveAsOneRestartAndTheProgramNeverAsEdits)
{
    // Before the plug-in, so it outlives the plug-in's message thread: a restart being delivered
    // as the test ends still holds its reference to the host.
    ProgramWatchingHost host;
    RawVst3Plugin plugin (RWGL_BUNDLE_BINARY);
    ASSERT_EQ (plugin.error(), "");
    ASSERT_TRUE (plugin.arrangeBuses (false));
    ASSERT_TRUE (plugin.start (48000.0, 512));

    const auto declared = plugin.declaredParameters();
    ASSERT_TRUE (declared.hasProgram);
    ASSERT_EQ (declared.programSteps, 28);
    const auto list = programListOf (plugin);
    ASSERT_NE (list, Vst::kNoProgramListId);

    auto& controller = plugin.controller();
    host.controller = &controller;
    host.ids = declared.automatable;
    ASSERT_EQ (controller.setComponentHandler (&host), kResultOk);

    // Programs far apart and next to each other, back to one already chosen, as a user tries them.
    for (const int32 program : { 3, 17, 5, 6, 28, 1, 0, 12, 3, 27 })
    {
        SCOPED_TRACE ("program " + std::to_string (program));
        std::vector<double> before;

        for (const auto id : declared.automatable)
            before.push_back (controller.getParamNormalized (id));

        const auto normalised = (double) program / (double) declared.programSteps;
        controller.setParamNormalized (declared.program, normalised);

        std::vector<ProgramWatchingHost::Event> events;
        ASSERT_TRUE (host.waitForProgramListChange (events));

        // One restart with the values, then the program list change naming the program.
        ASSERT_EQ (events.size(), 2u);
        ASSERT_EQ (events[0].kind, ProgramWatchingHost::Event::restart);
        EXPECT_EQ (events[0].first & Vst::kParamValuesChanged, Vst::kParamValuesChanged);
        EXPECT_EQ (events[1].kind, ProgramWatchingHost::Event::programList);
        EXPECT_EQ (events[1].first, list);
        EXPECT_EQ (events[1].second, program);

        // What the host read inside the restart is the loaded program, and it moved values.
        int moved = 0;

        for (size_t i = 0; i < declared.automatable.size(); ++i)
        {
            EXPECT_DOUBLE_EQ (events[0].values[i], controller.getParamNormalized (declared.automatable[i]))
                << "parameter " << declared.automatable[i];
            moved += events[0].values[i] != before[i] ? 1 : 0;
        }

        EXPECT_GT (moved, 0);
        EXPECT_DOUBLE_EQ (controller.getParamNormalized (declared.program), normalised);
    }

    EXPECT_EQ (host.editCount(), 0) << "beginEdit, performEdit and endEdit calls for host program changes";
    controller.setComponentHandler (nullptr);
}
} // namespace
