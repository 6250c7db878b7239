#pragma once

#include <pluginterfaces/base/ustring.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <optional>
#include <string>

namespace hostcheck
{
/** The id of the controller's parameter with this title, as a host finds a parameter by name. */
inline std::optional<Steinberg::Vst::ParamID> findParameter (Steinberg::Vst::IEditController& controller, const std::u16string& title)
{
    for (Steinberg::int32 i = 0; i < controller.getParameterCount(); ++i)
    {
        Steinberg::Vst::ParameterInfo info {};

        if (controller.getParameterInfo (i, info) == Steinberg::kResultOk
            && std::u16string (reinterpret_cast<const char16_t*> (info.title)) == title)
            return info.id;
    }

    return std::nullopt;
}
} // namespace hostcheck
