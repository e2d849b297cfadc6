#pragma once

#include "platform/data/dataset.h"

/// Where a cheque or note stood as of a movement slip's date, and who held it.
namespace kavrel {

/// A document whose rows a question leaves out: the slip's own, when it asks where the paper was before it.
struct ExcludedDocument {
    int root = 0, rootId = 0;
};

/// By the slip's header `qryMaster` (its TRANSTYPE, TRANSDATE and RECEIPTID) and its kind `VRoot`:
/// - `YerAlanAdi` empty: the paper's last position among those that the movement's rule admits;
/// - "POZİSYON": its last position, whatever it was;
/// - "ACTID", "BANKID" or "CASHID": the last such holder, falling back to the paper's opening row and then to any of
///   its rows. The history row that gave an account or a bank gives its ITEMNO to `ActTransItemNo` or
///   `BankTransItemNo`.
/// Rows of later slips of the same kind are stepped over, so that a stored slip sees the paper as of its own step.
/// 0 when nothing answers.
int GetCSTransLastPlace(const DataSet& qryMaster, int VRoot, int CSID, const QString& YerAlanAdi, int& ActTransItemNo,
                        int& BankTransItemNo, std::optional<ExcludedDocument> excluded = {});

/// The same without the item numbers.
int lastPlaceOf(const DataSet& qryMaster, int VRoot, int CSID, const QString& YerAlanAdi,
                std::optional<ExcludedDocument> excluded = {});

} // namespace kavrel
