#pragma once
#include "low/Base.h"
#include "Top.h"
#include <QtWidgets/QWidget>
