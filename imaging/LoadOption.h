#pragma once
// Options of CImage::Load. The viewer always passes the default; no option is
// set, and none changes how an image decodes.

class CLoadOption {
public:
    CLoadOption() = default;
    virtual ~CLoadOption() = default;
};
