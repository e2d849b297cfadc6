#pragma once

#include <QString>

/// Where a cheque or promissory note is, or was.
namespace kavrel {

/// The column of CSTRANS that names the holder in that position: "CASHID", "ACTID", "BANKID", or none.
QString GetChequePositionField(int position);
/// The same for the position that the cheque had before the document.
QString GetChequePrevPositionField(int root, int rootId, int chequeId);
/// ITEMNO of the cheque's last movement into the position; 0 when there is none.
int GetChequeLastItemNo(int chequeId, int position);

} // namespace kavrel
