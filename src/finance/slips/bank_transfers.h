#pragma once

/// A transfer between two of the company's bank accounts may pay instalments of a loan: each line that does names the
/// instalment by BANKCREDITPERITEMNO, and the instalment holds the transfer's key while it is paid.
namespace kavrel {

/// Opens the instalments again that the stored transfer has paid and none of its stored lines pays any longer.
void reopenInstalments(int transferId);

} // namespace kavrel
