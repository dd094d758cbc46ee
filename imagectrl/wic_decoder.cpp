#include "imagectrl/wic_decoder.h"

#include <wincodec.h>

#include "common/win_handles.h"
#include "imagectrl/view_geometry.h"

namespace {

// The WIC factory, made on the first decode and kept, with the COM apartment of the thread that
// decodes (the UI thread), for the rest of the process: making both for every picture cost more
// than decoding a small one, and leaving the apartment tore COM down each time.
IWICImagingFactory* Factory() {
    static ComPtr<IWICImagingFactory> factory;
    if (!factory) {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);  // a thread that has its apartment keeps it
        CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                         reinterpret_cast<void**>(factory.Put()));
    }
    return factory.Get();
}

bool DecodeFrame(IWICImagingFactory* factory,
                 IWICBitmapDecoder* decoder,
                 bool keepAlpha,
                 const PixelAllocator& allocate) {
    ComPtr<IWICBitmapFrameDecode> frame;
    UINT width = 0, height = 0;
    if (FAILED(decoder->GetFrame(0, frame.Put())) || FAILED(frame->GetSize(&width, &height)) ||
        !PictureSizeAcceptable(width, height)) {
        return false;
    }
    ComPtr<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(converter.Put())) ||
        FAILED(converter->Initialize(frame.Get(),
                                     keepAlpha ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat32bppBGR,
                                     WICBitmapDitherTypeNone, nullptr, 0, WICBitmapPaletteTypeCustom))) {
        return false;
    }
    uint32_t* pixels = allocate(static_cast<int>(width), static_cast<int>(height));
    return pixels &&
           SUCCEEDED(converter->CopyPixels(nullptr, width * 4, width * height * 4, reinterpret_cast<BYTE*>(pixels)));
}

template <typename OpenDecoder>
bool Decode(bool keepAlpha, const PixelAllocator& allocate, OpenDecoder open) {
    IWICImagingFactory* factory = Factory();
    ComPtr<IWICStream> stream;  // outlives the decoder that reads from it
    ComPtr<IWICBitmapDecoder> decoder;
    return factory && open(factory, stream, decoder) && DecodeFrame(factory, decoder.Get(), keepAlpha, allocate);
}

}  // namespace

bool DecodePictureFile(const std::wstring& path, bool keepAlpha, const PixelAllocator& allocate) {
    return Decode(keepAlpha, allocate,
                  [&](IWICImagingFactory* factory, ComPtr<IWICStream>&, ComPtr<IWICBitmapDecoder>& decoder) {
                      return SUCCEEDED(factory->CreateDecoderFromFilename(
                          path.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand, decoder.Put()));
                  });
}

bool DecodePictureBytes(const void* bytes, DWORD size, bool keepAlpha, const PixelAllocator& allocate) {
    return Decode(
        keepAlpha, allocate,
        [&](IWICImagingFactory* factory, ComPtr<IWICStream>& stream, ComPtr<IWICBitmapDecoder>& decoder) {
            return SUCCEEDED(factory->CreateStream(stream.Put())) &&
                   SUCCEEDED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(bytes)), size)) &&
                   SUCCEEDED(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                                              decoder.Put()));
        });
}
