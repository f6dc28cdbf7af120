#pragma once
#include "high/Panel.h"
