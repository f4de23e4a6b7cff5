#include "dsp/SignalProcessing.h"
