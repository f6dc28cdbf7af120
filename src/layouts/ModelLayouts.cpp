#include "layouts/ModelLayouts.h"

namespace ardel::layouts {

const ModelLayout& layoutForModelType(int type)
{
    switch (type) {
    case ModelType::Ardel100:
        return ardel100Layout();
    case ModelType::Ardel65:
        return ardel65Layout();
    case ModelType::Ardel60:
        return ardel60Layout();
    case ModelType::Ardel65V2:
        return ardel65V2Layout();
    case ModelType::Ardel9:
        return ardel9Layout();
    case ModelType::Ardel75:
        return ardel75Layout();
    case ModelType::Ardel75N:
        return ardel75NLayout();
    case ModelType::Ardel80:
        return ardel80Layout();
    default:
        return ardel65Layout();
    }
}

QVector<const ModelLayout*> allModelLayouts()
{
    // Holds addresses, not copies, so each accessor must return an object that outlives the
    // vector.
    return {&ardel100Layout(), &ardel65Layout(), &ardel60Layout(), &ardel65V2Layout(),
            &ardel9Layout(),   &ardel75Layout(), &ardel75NLayout(), &ardel80Layout()};
}

void loadLayout(int type, LayoutTarget& target) { layoutForModelType(type).load(target); }
void specialLayout(int type, LayoutTarget& target) { layoutForModelType(type).special(target); }
void initLayout(int type) { layoutForModelType(type).init(); }

} // namespace ardel::layouts
