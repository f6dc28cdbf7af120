/*
 * Holds one constant table of keyboard models and answers questions about a model from it. The
 * lookups by type go through supportedModelByType, a linear search, and each chooses its own
 * answer for a type that has no row. The table and the screen geometries it points to are static,
 * so returned pointers stay valid for the whole run.
 */
#include "device/SupportedModels.h"

namespace {

// A model's row stores the address of its geometry, so these objects are defined ahead of the
// table.
const ScreenGeometry kArdel100Screen = {135, 240, 128, 256, "ardel100", false};
const ScreenGeometry kArdel75NScreen = {106, 106, 128, 256, "ardel75n", false};
const ScreenGeometry kArdel65V2Screen = {124, 124, 128, 256, "ardel65v2", true};

// The Ardel65, Ardel75 and Ardel80 product ids are this program's own
// choice; the udev rule in packaging/linux uses the same values.
const SupportedModel kModels[] = {
    {"Ardel65", ModelType::Ardel65, 0x0C45, 0x8065, "Ardel65 KB", "ardel65", nullptr, false, ModelType::Ardel65, false},
    {"Ardel75", ModelType::Ardel75, 0x0C45, 0x8075, "Ardel75", "ardel75", nullptr, false, ModelType::Ardel75, false},
    {"Ardel80", ModelType::Ardel80, 0x0C45, 0x8080, "Ardel80", "ardel80", nullptr, true, ModelType::Ardel80, false},
    {"Ardel100", ModelType::Ardel100, 0x05AC, 0x024F, "Ardel100", "ardel100-v2", &kArdel100Screen, true,
     ModelType::Ardel100, false},
    {"Ardel75N", ModelType::Ardel75N, 0x05AC, 0x024F, "Ardel75N", "ardel75v2-v2", &kArdel75NScreen, false,
     ModelType::Ardel75N, false},
    {"Ardel65V2", ModelType::Ardel65V2, 0x05AC, 0x024F, "Ardel65V2", "ardel65v2", &kArdel65V2Screen, true,
     ModelType::Ardel65V2, false},
};

constexpr const char* kFallbackDatabase = "ardel65";

} // namespace

const SupportedModel* supportedModels()
{
    return kModels;
}

std::size_t supportedModelCount()
{
    // The count is computed from the array, so a new row needs no change here.
    return sizeof(kModels) / sizeof(kModels[0]);
}

const SupportedModel* supportedModelByType(int type)
{
    // The first row with the type wins, so a second row with the same type would never be found
    // here.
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

bool modelHasSplitRightShift(int type)
{
    const SupportedModel* m = supportedModelByType(type);
    // Unlike modelHasLighting, an unknown type answers true.
    return m ? m->splitRightShift : true;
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
    // Type 1 yields its row's layout entry, which is also 1; type 2 has no row and comes back as
    // 2.
    return m ? m->layout : type;
}
