#pragma once

#include <QString>

/// The windows that the parameter screen opens.
namespace kavrel {

class Form;

/// Where a new parameter goes.
struct ParameterPlace {
    int GroupId = 0;
    int GroupType = 0;
    int UserId = 0; ///< the form code of its module
    QString TabSheetName;
};

void showNewParameterDialog(Form& owner, const ParameterPlace& place);

/// Lists the changes of a group's parameters, and lets the user take them back.
void showParameterHistory(Form& owner, int groupId);

} // namespace kavrel
