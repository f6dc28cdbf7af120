#include "device/SupportedModels.h"

namespace {

// The Ardel65, Ardel75 and Ardel80 product ids are this program's own
// choice; the udev rule in packaging/linux uses the same values.
const SupportedModel kModels[] = {
    {"Ardel65", 1, 0x0C45, 0x8065, "Ardel65 KB", "ardel65", false},
    {"Ardel75", 3, 0x0C45, 0x8075, "Ardel75", "ardel75", false},
    {"Ardel80", 5, 0x0C45, 0x8080, "Ardel80", "ardel80", false},
    {"Ardel100", 8, 0x05AC, 0x024F, "Ardel100", "ardel100-v2", true},
    {"Ardel75N", 10, 0x05AC, 0x024F, "Ardel75N", "ardel75v2-v2", true},
    {"Ardel65V2", 11, 0x05AC, 0x024F, "Ardel65V2", "ardel65v2", true},
};

} // namespace

const SupportedModel* supportedModels()
{
    return kModels;
}

std::size_t supportedModelCount()
{
    return sizeof(kModels) / sizeof(kModels[0]);
}

const SupportedModel* supportedModelByType(int type)
{
    for (const SupportedModel& m : kModels) {
        if (m.type == type)
            return &m;
    }
    return nullptr;
}
