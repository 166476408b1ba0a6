ardour {
	["type"]    = "dsp",
	name        = "Korvane Test Signal",
	category    = "Utility",
	license     = "GPL-3.0-or-later",
	author      = "Korvane tests",
	description = [[The real-host tests' signal: a sine or bursts of noise, both a function
of the transport position, so every export of the same range carries the same samples.
Silent while the transport stands, so nothing is left in a plug-in's delay lines.]]
}

function dsp_ioconfig ()
	return { { audio_in = -1, audio_out = -1 } }
end

function dsp_params ()
	return
	{
		{ ["type"] = "input", name = "Signal", min = 0, max = 1, default = 0, integer = true,
		  scalepoints = { ["Sine"] = 0, ["Noise Bursts"] = 1 } },
		{ ["type"] = "input", name = "Frequency", min = 20, max = 20000, default = 1000, unit = "Hz" },
		{ ["type"] = "input", name = "Level", min = 0, max = 1, default = 0.5 },
	}
end

local rate = 48000
local burstPeriod = 24000
local burstStart = 2400
local burstLength = 4096

function dsp_init (sampleRate)
	rate = sampleRate
end

-- White noise in [-1, 1) from a hash of the sample position (splitmix64).
local function noiseAt (position)
	local x = position * 0x9E3779B97F4A7C15
	x = (x ~ (x >> 30)) * 0xBF58476D1CE4E5B9
	x = (x ~ (x >> 27)) * 0x94D049BB133111EB
	x = x ~ (x >> 31)
	return ((x >> 40) & 0xFFFFFF) / 0x800000 - 1
end

-- Noise smoothed over eight samples: little of it near the Nyquist frequency,
-- so a fractional delay (an oversampler's) still matches it at a whole sample.
local smoothing = 8
local function burstAt (position)
	local phase = position % burstPeriod
	if phase < burstStart or phase >= burstStart + burstLength then
		return 0
	end
	local sum = 0
	for i = 0, smoothing - 1 do
		sum = sum + noiseAt (position - i)
	end
	return 2 * sum / smoothing
end

function dsp_run (ins, outs, n_samples)
	local ctrl = CtrlPorts:array ()
	local samples = {}
	if Session:transport_rolling () then
		local start = math.tointeger (Session:transport_sample ())
		local level = ctrl[3]
		if ctrl[1] < 0.5 then
			local step = 2 * math.pi * ctrl[2] / rate
			for s = 1, n_samples do
				samples[s] = level * math.sin (step * (start + s - 1))
			end
		else
			for s = 1, n_samples do
				samples[s] = level * burstAt (start + s - 1)
			end
		end
	else
		for s = 1, n_samples do
			samples[s] = 0
		end
	end
	for c = 1, #outs do
		outs[c]:set_table (samples, n_samples)
	end
end
