#include "app/vexabase.h"

TVexaBase* vexa = nullptr;

TVexaBase::TVexaBase() {}

TVexaBase::~TVexaBase() {}
