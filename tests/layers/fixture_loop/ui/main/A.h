#pragma once

// The unit A: this header and APart.cpp.
struct A {};
