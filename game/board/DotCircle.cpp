/*
 * Turns its object every frame; the defaults at 0.02 s give 1.8 degrees.
 */
#include "board/DotCircle.h"

#include "engine/loop/time.h"
#include "engine/scene/transform.h"

void DotCircle::Update() { transform()->Rotate(rotatedirection * _returnSpeed * engine::Time::deltaTime()); }
