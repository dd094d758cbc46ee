#include "imagectrl/wic_decoder.h"

#include <wincodec.h>

#include <cstring>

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

// The decoder for a picture that starts with `head`, made directly for the formats that KOR's maps
// and sprites come in: asking the factory to find one makes it try every decoder it knows, which
// reads their descriptions from the registry (under Wine, each read a call to the server).
CLSID DecoderFor(const BYTE* head, ULONG size) {
    struct Signature {
        const char* bytes;
        ULONG size;
        const CLSID* decoder;
    };
    static const Signature kSignatures[] = {
        {"\x89PNG\r\n\x1A\n", 8, &CLSID_WICPngDecoder},
        {"\xFF\xD8\xFF", 3, &CLSID_WICJpegDecoder},
    };
    for (const Signature& signature : kSignatures) {
        if (size >= signature.size && std::memcmp(head, signature.bytes, signature.size) == 0) {
            return *signature.decoder;
        }
    }
    return CLSID_NULL;
}

// A decoder for the picture in `stream`, which is at its start.
bool OpenDecoder(IWICImagingFactory* factory, IWICStream* stream, ComPtr<IWICBitmapDecoder>& decoder) {
    BYTE head[8] = {};
    ULONG read = 0;
    LARGE_INTEGER start{};
    if (FAILED(stream->Read(head, sizeof head, &read)) || FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr))) {
        return false;
    }
    CLSID known = DecoderFor(head, read);
    if (known != CLSID_NULL &&
        SUCCEEDED(CoCreateInstance(known, nullptr, CLSCTX_INPROC_SERVER, IID_IWICBitmapDecoder,
                                   reinterpret_cast<void**>(decoder.Put()))) &&
        SUCCEEDED(decoder->Initialize(stream, WICDecodeMetadataCacheOnDemand))) {
        return true;
    }
    decoder.Reset();  // not what its first bytes said, or no such decoder here: the factory finds one
    return SUCCEEDED(stream->Seek(start, STREAM_SEEK_SET, nullptr)) &&
           SUCCEEDED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, decoder.Put()));
}

// `open` readies the stream; the decoder reads from it.
template <typename OpenStream>
bool Decode(bool keepAlpha, const PixelAllocator& allocate, OpenStream open) {
    IWICImagingFactory* factory = Factory();
    ComPtr<IWICStream> stream;  // outlives the decoder that reads from it
    ComPtr<IWICBitmapDecoder> decoder;
    return factory && SUCCEEDED(factory->CreateStream(stream.Put())) && open(stream.Get()) &&
           OpenDecoder(factory, stream.Get(), decoder) && DecodeFrame(factory, decoder.Get(), keepAlpha, allocate);
}

}  // namespace

bool DecodePictureFile(const std::wstring& path, bool keepAlpha, const PixelAllocator& allocate) {
    return Decode(keepAlpha, allocate, [&](IWICStream* stream) {
        return SUCCEEDED(stream->InitializeFromFilename(path.c_str(), GENERIC_READ));
    });
}

bool DecodePictureBytes(const void* bytes, DWORD size, bool keepAlpha, const PixelAllocator& allocate) {
    return Decode(keepAlpha, allocate, [&](IWICStream* stream) {
        return SUCCEEDED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(bytes)), size));
    });
}
