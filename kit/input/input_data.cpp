/*
 * Names the fields through which a resource fills the input database's entries. The handler lists
 * and the useIt flag are not listed, so they come from binding at run time, not from the resource.
 */
#include "kit/input/input_data.h"

namespace Tarrow {

void ActionData::Describe(engine::RecordBuilder<ActionData>& r) {
    r.Field("name", &ActionData::name)
        .Field("type", &ActionData::type)
        .Field("keys", &ActionData::keys)
        .Field("actionAxes", &ActionData::actionAxes);
}

void CustomKeys::Describe(engine::RecordBuilder<CustomKeys>& r) {
    r.Field("negativeKey", &CustomKeys::negativeKey).Field("positiveKey", &CustomKeys::positiveKey);
}

void AxisData::Describe(engine::RecordBuilder<AxisData>& r) {
    r.Field("name", &AxisData::name)
        .Field("type", &AxisData::type)
        .Field("nativeAxes", &AxisData::nativeAxes)
        .Field("customKeys", &AxisData::customKeys)
        .Field("normalize", &AxisData::normalize);
}

}  // namespace Tarrow
