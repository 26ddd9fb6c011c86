// Branch hints for the fast paths of the usual calls: the compiler lays the hinted path out as the
// straight line through the routine.
#ifndef TOLMAREX_INTERFACE_LIKELY_H
#define TOLMAREX_INTERFACE_LIKELY_H

#if defined(__GNUC__)
#define TOLMAREX_LIKELY(condition) __builtin_expect(!!(condition), 1)
#else
#define TOLMAREX_LIKELY(condition) (condition)
#endif

#endif
