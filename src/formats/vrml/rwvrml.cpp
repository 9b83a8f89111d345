#include "formats/vrml/rwvrml.h"

TRwvrml* rwvrml = nullptr;

TRwvrml::TRwvrml(TVexaBase* core) : vexa_(core) {}
TRwvrml::~TRwvrml() = default;
