#pragma once

#include "platform/data/port.h"

namespace kavrel {

class DataSet;

class ReflectionTemplates {
public:
    virtual ~ReflectionTemplates() = default;
    /// Lets the user choose a template, and adds its lines to the voucher that is being edited.
    virtual void reflectInto(DataSet& header, DataSet& lines) = 0;
};
inline Port<ReflectionTemplates> reflectionTemplates{"Yansıtma fişi"};

} // namespace kavrel
