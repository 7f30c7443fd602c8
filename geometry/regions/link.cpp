/*
 * Allocates, clears and frees links through the kernel allocator, registering their destructor
 * before each allocation is tried.
 */
#include "geometry/regions/link.h"

#include "geometry/base/kernel_alloc.h"

Link* NewLink() {
  SetContourLinkDestructor(FreeLinkItem);
  auto* link = static_cast<Link*>(KernelAlloc(sizeof(Link)));
  if (link) *link = Link{};
  return link;
}

void FreeLink(Link* link) {
  if (link) KernelFree(link);
}

void FreeLinkItem(void* link) { FreeLink(static_cast<Link*>(link)); }
