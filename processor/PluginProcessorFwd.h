#pragma once

// For headers that only refer to the processor: its declaration without its members' headers.
namespace rwgl7304
{
class RWGL7304AudioProcessor;
} // namespace rwgl7304

using RWGL7304AudioProcessor = rwgl7304::RWGL7304AudioProcessor;
