#pragma once

#include "core/systemlib/document_kinds.h"
