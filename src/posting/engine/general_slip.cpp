#include "posting/engine/general_slip.h"

#include "core/documents/document_kinds.h"
#include "core/session/session.h"
#include "posting/engine/posting_engine.h"

namespace kavrel {

void GenelFisEntegrasyonu(DataSet& qryMaster, DataSet& qryDetail) {
    TRootRecord slip{.Root = kind::GeneralSlip};
    slip.RootId = qryMaster["RECEIPTID"].AsInteger();
    slip.RootNo = qryMaster["RECEIPTNO"].AsString().left(30);
    slip.TransDate = qryMaster["TRANSDATE"].AsDateTime();
    slip.TransType = kind::GeneralSlip;
    slip.TableMaster = &qryMaster;
    slip.TableDetail = &qryDetail;
    slip.SystemCurrCode = session().SystemDoviz;
    postDocument(slip);
}

} // namespace kavrel
