#pragma once

/// The labels that the desktop programs queued in LABELPRINTHISTORY, printed by the worker.
namespace kavrel::service {

/// Takes one request for this worker: true when no other worker took it first.
bool TakeLabelRequest(int id);

/// Prints every pending request on its printer. False when a request that was taken could not be printed.
bool printPendingLabels();

} // namespace kavrel::service
