#pragma once

namespace kavrel {

class Component;
class DataSet;

/// What another screen may ask of the bank slips: a new transfer between two of the company's bank accounts that pays
/// the current instalment of a loan account (`account`, the loan's bank card, and `instalments`, its plan), of the
/// document type named for bank transfers. The user sees it and saves it. Answers the key (RECEIPTID) of the transfer
/// that the user saved, 0 when none was.
int startInstalmentTransfer(Component& owner, const DataSet& account, const DataSet& instalments);

} // namespace kavrel
