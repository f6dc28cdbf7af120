#pragma once
#include <QtWidgets/QWidget>
#include "low/Base.h"
