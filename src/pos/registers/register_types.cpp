#include "pos/registers/register_types.h"

namespace kavrel::pos {

const ChoiceItems& posTypeItems() {
    static const ChoiceItems items = {
        {"INTER", "INTER"},        {"HUGIN425", "HUGIN 425"},
        {"HUGINPOS", "HUGIN POS"}, {"SHARP495", "SHARP 495"},
        {"IBMENTRY", "IBMENTRY"},  {"ESCORT", "ESCORT"},
        {"NCR-TERA", "NCR(TERA)"}, {"TOLVANE", "TOLVANE"},
        {"ENPOS", "ENPOS"},        {"IBM", "IBM"},
        {"TOSHIBA", "TOSHIBA"},
    };
    return items;
}

} // namespace kavrel::pos
