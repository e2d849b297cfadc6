#include "core/session/session.h"

namespace kavrel {

TfrmFinansLib& session() {
    static TfrmFinansLib frmFinansLib;
    return frmFinansLib;
}

} // namespace kavrel
