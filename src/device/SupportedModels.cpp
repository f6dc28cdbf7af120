#include "device/SupportedModels.h"

namespace {

const ScreenGeometry kArdel100Screen = {135, 240, 128, 256, "ardel100", false};
const ScreenGeometry kArdel75NScreen = {106, 106, 128, 256, "ardel75n", false};
const ScreenGeometry kArdel65V2Screen = {124, 124, 128, 256, "ardel65v2", true};

// The Ardel65, Ardel75 and Ardel80 product ids are this program's own
// choice; the udev rule in packaging/linux uses the same values.
const SupportedModel kModels[] = {
    {"Ardel65", 1, 0x0C45, 0x8065, "Ardel65 KB", "ardel65", nullptr, false, 1},
    {"Ardel75", 3, 0x0C45, 0x8075, "Ardel75", "ardel75", nullptr, false, 3},
    {"Ardel80", 5, 0x0C45, 0x8080, "Ardel80", "ardel80", nullptr, true, 5},
    {"Ardel100", 8, 0x05AC, 0x024F, "Ardel100", "ardel100-v2", &kArdel100Screen, true, 8},
    {"Ardel75N", 10, 0x05AC, 0x024F, "Ardel75N", "ardel75v2-v2", &kArdel75NScreen, false, 10},
    {"Ardel65V2", 11, 0x05AC, 0x024F, "Ardel65V2", "ardel65v2", &kArdel65V2Screen, true, 11},
};

constexpr const char* kFallbackDatabase = "ardel65";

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

bool modelHasScreen(int type)
{
    return modelScreen(type) != nullptr;
}

bool modelHasLighting(int type)
{
    const SupportedModel* m = supportedModelByType(type);
    return m && m->lighting;
}

const ScreenGeometry* modelScreen(int type)
{
    const SupportedModel* m = supportedModelByType(type);
    return m ? m->screen : nullptr;
}

const char* modelDatabase(int type)
{
    const SupportedModel* m = supportedModelByType(type);
    return m ? m->database : kFallbackDatabase;
}

int modelLayoutEntry(int type)
{
    const SupportedModel* m = supportedModelByType(type);
    return m ? m->layout : type;
}
